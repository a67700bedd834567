/// @file RewardBar.cpp
#include "economy/RewardBar.h"

#include <algorithm>
#include <optional>
#include <string>

#include "analytics/ByteBrewController.h"
#include "economy/LevelCompleteAnimation.h"
#include "economy/MovingCash.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "services/Corvanta.h"

// Steps a highlight over the multipliers and pays the level's cash according to the one it stopped
// on. OnEnable starts the Run sequence, which moves XReward; the claim button stops that sequence,
// so XReward stays put during the video and RewardComplete can read it afterwards. The game
// manager's levelEndLatch decides whether a claim pays: an empty result ends it with nothing
// changed on screen.
void RewardBar::OnEnable() {
    if (RewardXButton) RewardXButton->interactable = true;
    // Dir keeps its value from the last run. If it is still −1, the first step reaches −1, and the
    // turn at the left end puts the index back to 0 and sets Dir to 1.
    XReward = 0;
    isAnimRunning = true;
    if (run_) StopSequence(run_);
    run_ = StartSequence(Run());
}

engine::Sequence RewardBar::Run() {
    const int count = static_cast<int>(rewardXValues.size());
    while (count > 0) {
        co_await engine::Wait(delay);
        if (!isAnimRunning) break;
        XReward += Dir;
        // Each end is shown twice in a row: the turn lands on it again.
        if (XReward >= count) {
            // With seven multipliers, index 6 steps to 7, is put back to 6 and Dir becomes −1, so
            // the next step shows 5.
            Dir = -Dir;
            XReward = count - 1;
        } else if (XReward < 0) {
            Dir = -Dir;
            XReward = 0;
        }
        if (buttonText)
            buttonText->text = std::to_string(LevelCompleteAnimation::LevelCash() * Multiplier());
        ActivateReward(XReward);
    }
    run_ = {};
}

void RewardBar::ActivateReward(int index) {
    index = std::max(index, 0);
    // The two lists may differ in length, so the loop runs to the longer one and checks each index
    // against both.
    const size_t segments = std::max(DullShapes.size(), SelectionOutline.size());
    for (size_t i = 0; i < segments; ++i) {
        const bool chosen = static_cast<int>(i) == index;
        if (i < DullShapes.size() && DullShapes[i]) DullShapes[i]->gameObject().SetActive(!chosen);
        if (i < SelectionOutline.size() && SelectionOutline[i])
            SelectionOutline[i]->gameObject().SetActive(chosen);
    }
}

int RewardBar::Multiplier() const {
    if (rewardXValues.empty()) return 1;
    const int index = std::clamp(XReward, 0, static_cast<int>(rewardXValues.size()) - 1);
    return rewardXValues[static_cast<size_t>(index)];
}

void RewardBar::RewardXButtonPressed() {
    isAnimRunning = false;
    if (run_) StopSequence(run_);
    run_ = {};
    // The video may finish after this bar is gone; the Ref lets the callback notice that.
    engine::Ref<RewardBar> self(this);
    LevelCompleteAnimation::RequestMultipliedRewardVideo([self] {
        if (self) self->RewardComplete();
    });
}

void RewardBar::RewardComplete() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int multiplier = Multiplier();
    const int levelCash = LevelCompleteAnimation::LevelCash();
    const std::optional<int> credit =
        gm->levelEndLatch.TakeMultipliedReward(multiplier, levelCash, gm->levelTarget / 2);
    if (!credit) return;
    if (gm->rewardBar) gm->rewardBar->SetActive(false);
    const int amount = levelCash * multiplier;
    engine::Log::Info(std::string(kMultiplierLogPrefix) + std::to_string(multiplier));
    engine::Log::Info(std::string(kAmountLogPrefix) + std::to_string(amount));
    if (rwardBarCashText) rwardBarCashText->text = std::to_string(amount);
    if (SoundController::instance) SoundController::instance->CashScatteringSound();
    // The sum paid is the credit from the latch; `amount` feeds only the log and the label.
    LevelCompleteAnimation::PayLevelReward(*credit, gm->movingCash.get());
    engine::Ref<GameManager> controller(gm);
    // Timed in real time, so a changed game time scale does not alter the 3 s.
    gm->Invoke(
        [controller] {
            if (controller) controller->Next();
        },
        kNextAfterRewardDelay, engine::TimeMode::Realtime);
}
