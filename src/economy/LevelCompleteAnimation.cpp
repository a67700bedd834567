/// @file LevelCompleteAnimation.cpp
#include "economy/LevelCompleteAnimation.h"

#include <optional>
#include <string>

#include "analytics/ByteBrewController.h"
#include "analytics/byteBrewConfig.h"
#include "economy/CurrencyManager.h"
#include "economy/MovingCash.h"
#include "economy/MultiplayerHandler.h"
#include "economy/PanelHelpers.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "level/Tutorial.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "services/Corvanta.h"

using engine::Ease;

namespace {

// Plays the level-won panel and pays the level's cash. OnEnable clears what an earlier opening
// left behind, and Animate picks one of two paths. The leaderboard path is a chain in which each
// tween's completion starts the next stage, up to the leaderboard itself; the plain path is a
// single timeline that leads to counting and paying. Base and multiplied rewards are both taken
// from GameManager's levelEndLatch, so they share one record of what is still owed. A watched
// video also replaces the coin count and schedules the next level.
bool LeaderBoardVariant() {
    return byteBrewConfig::Instance &&
           byteBrewConfig::Instance->GeneralData.ShowLeaderBoardLevelComplete;
}

/// The base reward of the level just won: half its goal.
int BaseReward() {
    // Integer division drops the odd half, so a goal of 75 gives 37. Without a GameManager the
    // reward is 0.
    return GameManager::instance ? GameManager::instance->levelTarget / 2 : 0;
}

}  // namespace

void LevelCompleteAnimation::OnEnable() {
    // Every opening plays the panel from its start.
    engine::Tweens::Kill(*this);
    // A flare or banner delay still pending from the last opening would otherwise fire in the
    // middle of the new run.
    CancelAllInvokes();
    // The flare's endless turn belongs to the flare's transform, not to this component, so it is
    // stopped separately.
    if (winPanelFlare) engine::DOKill(winPanelFlare->transform());
    Animate();
    panel::Show(winPanelFlare, false);
    Invoke([this] { FlareAnimation(); }, kFlareDelay, engine::TimeMode::Game);
}

void LevelCompleteAnimation::OnDisable() {
    // The clip loops, so closing the panel during the count has to silence it here instead of
    // relying on the count's end.
    if (scrollingSound) scrollingSound->Stop();
}

void LevelCompleteAnimation::SetLevelTextWin(int levelNumber) {
    if (!LevelTextWinScreen) return;
    LevelTextWinScreen->text = Tutorial::IsTutorial()
                                   ? std::string(kTutorialTitle)
                                   : std::string(kLevelTitle) + std::to_string(levelNumber);
}

void LevelCompleteAnimation::Animate() {
    engine::Log::Info(kAnimateLog);
    if (LeaderBoardVariant())
        AnimateWithLeaderBoard();
    else
        AnimateWithoutLeaderBoard();
}

void LevelCompleteAnimation::FlareAnimation() {
    if (!winPanelFlare) return;
    winPanelFlare->SetActive(true);
    // FastBeyond360 makes the full turn happen; the default mode takes the shortest way, and -360
    // degrees is the same angle as 0. Linear easing and a restart at that same angle make the loop
    // seamless.
    engine::DOLocalRotate(winPanelFlare->transform(), {0, 0, -360}, kFlareTurnSeconds,
                          engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

// The variant with the leaderboard -----------------------------------------------

void LevelCompleteAnimation::AnimateWithLeaderBoard() {
    // Both roots are set each time, because an earlier opening may have left the other variant
    // showing.
    panel::Show(levelCompleteLB, true);
    panel::Show(levelCompleteWithoutLeaderBoard, false);
    // Placed at once: a 0.001 s tween would race the banner's entry below.
    if (victoryBanner) {
        engine::Transform& banner = victoryBanner->transform();
        engine::Vector3 at = banner.localPosition();
        at.y = kBannerStartY;
        banner.SetLocalPosition(at);
    }
    // The bar starts at nothing so that BarIn can grow it to full size.
    if (rewardBar) rewardBar->transform().SetLocalScale(engine::Vector3::zero());
    panel::Show(star, false);

    if (bgImage) engine::DOFade(*bgImage, kBgFirstAlpha, 0.5f).SetEase(Ease::InOutQuad);
    panel::PopSound();
    // The banner's tween is what leads to the next stage, so without a banner the chain jumps to
    // BarIn; otherwise the reward would never be reached.
    if (!victoryBanner) {
        BarIn();
        return;
    }
    engine::Transform& banner = victoryBanner->transform();
    engine::DOLocalMoveY(banner, kBannerMiddleY, 0.5f).SetEase(Ease::InOutExpo);
    // Move and scale both last 0.5 s, and the scale alone carries the chain on. After it comes a 1
    // s hold, then 0.5 s to the top and 0.5 s for the bar, so payment comes about 2.5 s after the
    // start.
    engine::DOScale(banner, kBannerPopScale, 0.5f).SetEase(Ease::OutBack).OnComplete([this] {
        Invoke([this] { BannerToTop(); }, kBannerHold, engine::TimeMode::Realtime);
    });
}

void LevelCompleteAnimation::BannerToTop() {
    if (bgImage) engine::DOFade(*bgImage, 1, 0.5f).SetEase(Ease::InOutQuad);
    panel::PopSound();
    // Tested again because a second has passed since the first test.
    if (!victoryBanner) {
        BarIn();
        return;
    }
    engine::Transform& banner = victoryBanner->transform();
    engine::DOLocalMoveY(banner, kBannerEndY, 0.5f).SetEase(Ease::InOutQuad);
    engine::DOScale(banner, 1, 0.5f).SetEase(Ease::InBack).OnComplete([this] { BarIn(); });
}

void LevelCompleteAnimation::BarIn() {
    panel::Show(star, true);
    panel::PopSound();
    // A missing bar skips its animation but not the payment.
    if (!rewardBar) {
        PayBaseReward();
        return;
    }
    engine::DOScale(rewardBar->transform(), 1, 0.5f).SetEase(Ease::OutBack).OnComplete([this] {
        PayBaseReward();
    });
}

void LevelCompleteAnimation::PayBaseReward() {
    // The leaderboard's closing flight pays the base reward; a scene
    // without one flies it at once.
    if (MultiplayerHandler::instance) {
        MultiplayerHandler::instance->ShowLeaderBoard(true);
        return;
    }
    PayOwedBaseReward(movingCash.get());
}

void LevelCompleteAnimation::PayOwedBaseReward(MovingCash* flight) {
    GameManager* gm = GameManager::instance.get();
    const int base = BaseReward();
    // The latch returns what is still owed, so calling this again after payment adds nothing.
    // Without a GameManager the base is already 0.
    PayLevelReward(gm ? gm->levelEndLatch.TakeBaseReward(base) : base, flight);
}

// The plain variant -----------------------------------------------------------

void LevelCompleteAnimation::AnimateWithoutLeaderBoard() {
    panel::Show(levelCompleteLB, false);
    panel::Show(levelCompleteWithoutLeaderBoard, true);
    // Everything starts invisible, backdrop by alpha and the rest by scale, so the timeline has
    // something to bring in and a reopened panel does not flash at full size.
    if (blackBG) blackBG->SetAlpha(0);
    const engine::Ref<engine::GameObject> popping[] = {
        dialogBg, collectedPiecesBg, collectedCoinsBg, starsWithoutLB, nextButton, reward2xButton};
    for (const auto& object : popping)
        if (object) object->transform().SetLocalScale(engine::Vector3::zero());

    // Uses the object without testing it, so each call below checks the reference first.
    auto popIn = [](const engine::Ref<engine::GameObject>& object) {
        return engine::DOScale(object->transform(), 1, 0.5f).SetEase(Ease::OutBack);
    };
    timeline_ = engine::NewSequence(*this);
    if (blackBG) timeline_.Insert(0, engine::DOFade(*blackBG, kBlackAlpha, 0.4f));
    // The starts lie 0.5 s apart, the length of one pop, so each piece settles as the next begins.
    // The last ends at 1.9 + 0.5 = 2.4 s, which is kCountStart.
    const std::pair<float, engine::Ref<engine::GameObject>> steps[] = {{0.4f, dialogBg},
                                                                       {0.9f, starsWithoutLB},
                                                                       {1.4f, collectedPiecesBg},
                                                                       {1.9f, collectedCoinsBg}};
    for (const auto& [at, object] : steps) {
        // The sound plays even when the object is missing; only the pop depends on it.
        timeline_.InsertCallback(at, panel::PopSound);
        if (object) timeline_.Insert(at, popIn(object));
    }
    timeline_.InsertCallback(kCountStart, [this] { CountAndPay(); });
    if (reward2xButton) timeline_.Insert(kCountStart, popIn(reward2xButton));
    // Appears at 2.9 s, just as the 0.5 s count finishes.
    if (nextButton) timeline_.Insert(kCountStart + 0.5f, popIn(nextButton));
}

void LevelCompleteAnimation::CountAndPay() {
    GameManager* gm = GameManager::instance.get();
    const int target = gm ? gm->levelTarget : 0;
    const int base = target / 2;
    if (scrollingSound) {
        scrollingSound->volume = kScrollingVolume;
        scrollingSound->loop = true;
        scrollingSound->Play();
    }
    // Only the text counts up; the pieces themselves do not change. This tween also ends the
    // looping sound.
    engine::Tweens::Value(*this, 0, target, kCountSeconds, [this](int shown) {
        if (collectedPiecesText) collectedPiecesText->text = std::to_string(shown);
    }).OnComplete([this] {
        if (scrollingSound) scrollingSound->Stop();
    });
    // A multiplied reward watched before the count starts is what it shows.
    coinsCount_ = engine::Tweens::Value(*this, 0, multipliedShown_.value_or(base), kCountSeconds,
                                        [this](int shown) {
                                            if (coinsText) coinsText->text = std::to_string(shown);
                                        });
    // Payment happens as the count begins, and its amount comes from the latch, not from the
    // number on screen. A base reward already paid is therefore not paid twice, even when the
    // counter shows the multiplied figure.
    PayLevelReward(gm ? gm->levelEndLatch.TakeBaseReward(base) : base, movingCash.get());
}

// The tripled reward -----------------------------------------------------------

void LevelCompleteAnimation::RequestMultipliedRewardVideo(std::function<void()> onWatched) {
    GameManager* gm = GameManager::instance.get();
    // Both steps must still be open: no video is offered once the multiplied reward was taken or
    // the level is being left.
    if (gm && (!gm->levelEndLatch.IsOpen(LevelEndStep::MultipliedReward) ||
               !gm->levelEndLatch.IsOpen(LevelEndStep::Leave)))
        return;
    Corvanta* services = Corvanta::Instance();
    if (!services) return;
    // The screen is recorded only when a video is available, but the request below is made either
    // way.
    if (services->isRewardedVideoAvailable(Corvanta::Placeholders::Reward) &&
        ByteBrewController::Instance)
        ByteBrewController::Instance->CurrentOpenedScreen = CurrentScreen::LevelCompletePanel;
    services->showRewardedVideoAds(Corvanta::Placeholders::Reward, std::move(onWatched), nullptr);
}

void LevelCompleteAnimation::RewardXButtonPressed() {
    // The video reports back later; the panel may be gone by then.
    engine::Ref<LevelCompleteAnimation> self(this);
    RequestMultipliedRewardVideo([self] {
        if (self) self->RewardComplete();
    });
}

void LevelCompleteAnimation::RewardComplete() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The cash figure is read once, so the credit and the number shown are worked out from the
    // same value.
    const int levelCash = LevelCash();
    const std::optional<int> credit =
        gm->levelEndLatch.TakeMultipliedReward(kRewardMultiplier, levelCash, BaseReward());
    // An empty credit means the latch refused the reward. Returning before anything changes keeps
    // a repeated report from paying again or scheduling a second Next.
    if (!credit) return;
    if (gm->rewardBar) gm->rewardBar->SetActive(false);
    // A count still running must not overwrite the new amount.
    coinsCount_.Kill();
    // The panel shows the full product, so 40 cash reads 120, while the balance receives the
    // latch's credit. The value is kept for a count that has not started yet.
    multipliedShown_ = kRewardMultiplier * levelCash;
    if (coinsText) coinsText->text = std::to_string(*multipliedShown_);
    if (SoundController::instance) SoundController::instance->CashScatteringSound();
    // Prefers the panel's own coin flight, then GameManager's; if both are missing, PayLevelReward
    // grants the cash directly.
    PayLevelReward(*credit, movingCash ? movingCash.get() : gm->movingCash.get());
    engine::Ref<GameManager> controller(gm);
    // Scheduled on the GameManager and not on this panel, whose OnEnable cancels its own pending
    // calls and would drop the step to the next level.
    gm->Invoke(
        [controller] {
            if (controller) controller->Next();
        },
        kNextAfterRewardDelay, engine::TimeMode::Realtime);
}

void LevelCompleteAnimation::PayLevelReward(int amount, MovingCash* flight) {
    // Exactly one branch runs, because the flight credits the amount itself; granting it here as
    // well would pay twice.
    if (flight)
        flight->SpawnCoins(amount);
    else
        CurrencyManager::GrantCash(amount);
}

int LevelCompleteAnimation::LevelCash() {
    // The cash owner's figure takes precedence over half the goal, which is only the fallback.
    if (CurrencyManager::Instance) return CurrencyManager::Instance->levelCash;
    return BaseReward();
}
