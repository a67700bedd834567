/// @file CashFlight.h
/// A cash reward shown as a handful of coins that burst out of a point and
/// fly into the cash counter; the common part of the gameplay and main-menu
/// coin flights.
#pragma once

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/tween/Easing.h"
#include "platform/engine/ui/Canvas.h"

/// The reward is credited, and so stored, the moment SpawnCoins is called:
/// the coins and the counter's count-up are only the show, so leaving the
/// scene before a coin lands loses nothing. The counter keeps the old
/// balance until the first coin lands, then counts up to the balance.
class CashFlight : public engine::Component {
public:
    /// The coin image; copied once per coin. Empty: a plain coin sprite.
    engine::Prefab coinPrefab;
    /// Where the coins fly to (the cash counter).
    engine::Ref<engine::GameObject> destination;
    /// Duration of each coin's flight, seconds (despite the name).
    float moveSpeed = 5;
    /// Where the coins appear.
    engine::Ref<engine::GameObject> startPosition;
    /// The coins are created under it; the canvas above `movingCashParent`
    /// when scene data gives none.
    engine::Ref<engine::Canvas> overlayCanvas;
    /// Ease of the flight: an index into the effect's ease list (see
    /// GetEasingFunction).
    int easingType = 29;
    int numberOfCoins = 5;
    /// Burst radius.
    float spacing = 0.2f;
    /// Stagger between coins, seconds.
    float delayBetweenCoins = 0.1f;
    /// Parent of the flying coins.
    engine::Ref<engine::GameObject> movingCashParent;
    /// The cash counter; pulses when the first coin lands.
    engine::Ref<engine::GameObject> cashBar;

    static constexpr float kCoinScale = 0.7f;
    static constexpr float kAppearSeconds = 0.01f;
    static constexpr float kBurstSeconds = 0.1f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr float kDefaultCoinSize = 90;

    /// Credits `reward` at once and flies `numberOfCoins` coins into the
    /// counter. Coin i lands 2 i × delayBetweenCoins + 0.1 + moveSpeed
    /// seconds later; 0.1 s after the first landing the counter counts up.
    void SpawnCoins(int reward);

    /// The effect's ease list, 0 Linear … 30 InOutBounce, 31 Flash; any other
    /// index is OutBounce.
    static engine::Ease GetEasingFunction(int type);

protected:
    /// Runs after every SpawnCoins, once the coins are on their way.
    virtual void AfterSpawnCoins() {}

private:
    engine::GameObject* MakeCoin(engine::Vector3 at);
    void Land(engine::GameObject& coin, const std::shared_ptr<bool>& firstArrival);
    /// Counts the cash counter from what it shows to the balance over 1 s.
    static void CountCounterUp();
};
