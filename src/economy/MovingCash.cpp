/// @file MovingCash.cpp
#include "economy/MovingCash.h"

#include "analytics/byteBrewConfig.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"

namespace {

// Brings the reward bar back after a coin flight in the leaderboard variant, with three evenly
// spaced sounds.
void PanelSound() {
    if (SoundController::instance) SoundController::instance->NewTile2();
}

}  // namespace

void MovingCash::AfterSpawnCoins() {
    if (!byteBrewConfig::Instance ||
        !byteBrewConfig::Instance->GeneralData.ShowLeaderBoardLevelComplete)
        return;
    Invoke(
        [] {
            // Looked up when the delay ends, as the GameManager may have gone by then.
            if (GameManager* gm = GameManager::instance.get())
                if (gm->rewardBar) gm->rewardBar->SetActive(true);
            PanelSound();
        },
        kRewardBarDelay, engine::TimeMode::Realtime);
    // The first sound comes with the bar; these follow one and two gaps later.
    Invoke(PanelSound, kRewardBarDelay + kPanelSoundGap, engine::TimeMode::Realtime);
    Invoke(PanelSound, kRewardBarDelay + 2 * kPanelSoundGap, engine::TimeMode::Realtime);
}
