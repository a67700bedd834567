/// @file MovingCash.h
/// The gameplay scene's cash flight: the level's rewards fly into the cash
/// counter, and with the level-complete leaderboard on, every flight brings
/// the multiplier bar back.
#pragma once

#include "economy/CashFlight.h"

class MovingCash : public CashFlight {
public:
    /// After a flight starts, the multiplier bar comes back this much later
    /// (real time) and the panel sound plays then and twice more.
    static constexpr double kRewardBarDelay = 2.0;
    static constexpr double kPanelSoundGap = 0.5;

protected:
    void AfterSpawnCoins() override;
};
