/// @file SCDailyLoginSpin.cpp
#include "economy/SCDailyLoginSpin.h"

#include <cmath>
#include <string>

#include "economy/CashAnimateManager.h"
#include "economy/Constant.h"
#include "economy/CurrencyManager.h"
#include "economy/PanelHelpers.h"
#include "economy/Preferences.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenTransform.h"
#include "platform/engine/ui/RectTransform.h"
#include "powerups/PowerUpInventory.h"
#include "services/Corvanta.h"

// Runs a prize wheel from spin to payout. The free spin (startAction) and the video spin
// (Again_Spin_Btn_Pressed) both go through startSpinning, whose Spin sequence turns the wheel,
// draws an index and hands it to checkAndAwardDailyBonus. That index waits in rewardedIndex until
// CollectReward or Get_2x_Reward pays and AfterPrize sets it back to −1. spinning_ blocks a second
// spin while one runs, and the saved date limits the free spin.
void SCDailyLoginSpin::OnEnable() {
    Preferences::Set(Preferences::kSpinWheel, 0);
    // One free spin a calendar day; after it only the paid spin is offered.
    if (!spinning_ && rewardedIndex < 0) ShowFreeSpin(!FreeSpinTakenToday());
}

void SCDailyLoginSpin::LateUpdate() {
    if (!colorBg_) return;
    const float wheel = colorBg_->transform().localEulerAngles().z;
    for (size_t i = 0; i < prizeSlots.size() && i < kPrizes.size(); ++i) {
        if (!prizeSlots[i]) continue;
        // A prize's angle is the wheel's turn that brings it to the top.
        const float turn = (wheel - kPrizes[i].angle) * engine::kDeg2Rad;
        // The prize at 90° shows the rule: with the wheel at 90° the turn is 0 and the picture
        // sits at (0, radius), the top; with the wheel at 0° the turn is −90° and it sits at
        // (radius, 0), a quarter turn away.
        prizeSlots[i]->transform().SetLocalPosition(
            {-std::sin(turn) * prizeSlotRadius, std::cos(turn) * prizeSlotRadius, 0});
    }
}

void SCDailyLoginSpin::OnDisable() {
    panel::Show(fireworks, false);
    if (shurliEffect) shurliEffect->Stop();
}

bool SCDailyLoginSpin::FreeSpinTakenToday() {
    // The dates are compared as text, so the saved one must keep the exact form that TodayDateText
    // gives.
    return Preferences::Get(Preferences::kDailySpinDate) == Constant::TodayDateText();
}

// One flag drives both offers in opposite directions, so a call that shows the free spin hides the
// video spin, and the reverse.
void SCDailyLoginSpin::ShowFreeSpin(bool free) {
    if (spinButton) spinButton->gameObject().SetActive(free);
    if (spinButn) spinButn->SetEnabled(free);
    panel::Show(priceLbl_, free);
    panel::Show(WatchVideoButn, !free);
}

void SCDailyLoginSpin::Show_Daily_Btn() {
    panel::ClickSound();
    panel::Show(PopupGUI, true);
}

void SCDailyLoginSpin::removePopUp() {
    panel::ClickSound();
    panel::Show(PopupGUI, false);
}

void SCDailyLoginSpin::startAction() {
    if (spinning_ || FreeSpinTakenToday()) return;
    // Saved before the wheel turns, so the free spin counts as taken from the press on, not from
    // the moment the prize appears.
    Constant::SaveDailySpinDate();
    if (spinButton) spinButton->gameObject().SetActive(false);
    if (spinButn) spinButn->SetEnabled(false);
    if (closeBtn_) closeBtn_->interactable = false;
    panel::Show(priceLbl_, false);
    startSpinning();
}

void SCDailyLoginSpin::startSpinning() {
    if (freeBonusAchieved_) return;
    if (spinning_) {
        engine::Log::Info(kBusyLog);
        return;
    }
    spinning_ = true;
    pulse_.Kill();
    panel::Show(RewardButton, false);
    startArrowAnimation(true);
    StartSequence(Spin());
}

engine::Sequence SCDailyLoginSpin::Spin() {
    float rotations = kTurnDegrees;
    float speed = kStepSeconds;
    if (spinSound) spinSound->Play();
    engine::Transform* wheel = colorBg_ ? &colorBg_->transform() : nullptr;
    // Each step aims 4° short of the last, by the shortest way: the wheel
    // turns back two full turns in 180 steps.
    while (rotations > 1) {
        co_await engine::Wait(speed);
        if (wheel) {
            const engine::Quaternion q = wheel->localRotation();
            // q holds quaternion components, each between −1 and 1, so the target angle is
            // `rotations` to within a degree, not an amount added to the wheel's present angle.
            engine::DOLocalRotateQuaternion(
                *wheel, engine::Quaternion::Euler(q.x, q.y, q.z + rotations), speed);
        }
        rotations -= kStepDegrees;
    }
    const int item = engine::Random::Range(0, static_cast<int>(kPrizes.size()));
    // Index order is not angle order: index 6 stops at 135°, between index 2 at 90° and index 3 at
    // 180°. The index, not the angle, identifies the prize from here on.
    rotations = kPrizes[static_cast<size_t>(item)].angle;
    speed = kSettleSeconds;
    if (wheel) {
        const engine::Quaternion q = wheel->localRotation();
        engine::DOLocalRotateQuaternion(*wheel, engine::Quaternion::Euler(q.x, q.y, rotations),
                                        speed);
    }
    engine::Log::Info(std::string(kRotationLog) + std::to_string(static_cast<int>(rotations)) +
                      std::string(kRotationLogMiddle) + std::to_string(item));
    // This wait is as long as the settling tween, so the prize is shown when the wheel comes to
    // rest.
    co_await engine::Wait(speed);
    spinning_ = false;
    checkAndAwardDailyBonus(item);
}

bool SCDailyLoginSpin::checkAndAwardDailyBonus(int item_index) {
    // The pictures are scene data, so an index with an entry in kPrizes is still refused when
    // itemsNode_ is too short for it. rewardedIndex then keeps its old value.
    if (item_index < 0 || item_index >= static_cast<int>(kPrizes.size()) ||
        item_index >= static_cast<int>(itemsNode_.size())) {
        engine::Log::Warning(std::string(kBadPrizeLog) + std::to_string(item_index));
        return false;
    }
    rewardedIndex = item_index;
    startArrowAnimation(false);
    if (RewardeditemIcon_) {
        itemsNode_[static_cast<size_t>(item_index)].ApplyTo(*RewardeditemIcon_);
        engine::Transform& icon = RewardeditemIcon_->transform();
        pulse_.Kill();
        // A killed pulse may leave the icon between 1 and 1.05, so the scale is put back before
        // the next pulse starts from it.
        icon.SetLocalScale(engine::Vector3::one());
        // Repeats until killed, which startSpinning and AfterPrize both do.
        pulse_ = engine::DOScale(icon, kPrizePulse, 1).SetLoops(-1, engine::LoopType::Yoyo);
        RewardeditemIcon_->gameObject().SetActive(true);
    }
    // With isWatchVideo set, the close button is left to the timer that Again_Spin_Btn_Pressed
    // starts.
    if (!isWatchVideo && closeBtn_) {
        closeBtn_->gameObject().SetActive(true);
        closeBtn_->interactable = true;
    }
    panel::Show(RewardButton, true);
    panel::Show(fireworks, true);
    if (fireworks)
        if (auto* burst = fireworks->GetComponent<engine::ParticleSystem>()) burst->Play();
    if (shurliEffect) shurliEffect->Play();
    return true;
}

void SCDailyLoginSpin::CollectReward() {
    // AfterPrize leaves the index at −1, so a second press ends here with a warning and no second
    // payout.
    if (rewardedIndex < 0 || rewardedIndex >= static_cast<int>(kPrizes.size())) {
        engine::Log::Warning(std::string(kBadPrizeLog) + std::to_string(rewardedIndex));
        return;
    }
    const Prize& prize = kPrizes[static_cast<size_t>(rewardedIndex)];
    // An entry pays either cash or power-ups: index 0 grants 50 cash, while index 4 has no cash
    // and passes 0, 0, 2 to the inventory.
    if (prize.cash > 0) {
        CurrencyManager::GrantCash(prize.cash);
        CashFlight();
    } else {
        PowerUpInventory::Add(prize.hammer, prize.swipe, prize.reset);
    }
    AfterPrize();
}

void SCDailyLoginSpin::ShowVideo(std::function<void(SCDailyLoginSpin&)> watched,
                                 std::function<void(SCDailyLoginSpin&)> noVideo) {
    Corvanta* services = Corvanta::Instance();
    // Without the services object neither callback runs, so a caller cannot count on one of them
    // being called.
    if (!services) return;
    // The video reports back later; the pop-up may be gone by then.
    engine::Ref<SCDailyLoginSpin> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self, watched] {
            if (self) watched(*self);
        },
        noVideo ? std::function<void()>([self, noVideo] {
            if (self) noVideo(*self);
        })
                : std::function<void()>());
}

void SCDailyLoginSpin::Get_2x_Reward() {
    if (rewardedIndex < 0) return;
    ShowVideo(
        [](SCDailyLoginSpin& wheel) {
            // Checked again because the prize may have been collected while the video was pending;
            // the 100 cash is then not granted.
            if (wheel.rewardedIndex < 0) return;
            // The video's bonus takes the place of the prize.
            CurrencyManager::GrantCash(kVideoBonusCash);
            wheel.CashFlight();
            wheel.AfterPrize();
        },
        nullptr);
}

void SCDailyLoginSpin::CashFlight() {
    // Both callers grant the cash first, so without a CashAnimateManager the payout still stands
    // and just the animation is skipped.
    if (CashAnimateManager* flight = CashAnimateManager::Instance())
        flight->AnimateCash(kCashFlightDelay, flight->StartPosition, flight->EndingPosition);
}

void SCDailyLoginSpin::AfterPrize() {
    // A prize is granted once: collecting again needs another spin.
    rewardedIndex = -1;
    pulse_.Kill();
    panel::Show(RewardButton, false);
    panel::Show(DoubleBonusDialog, false);
    if (closeBtn_) {
        closeBtn_->interactable = true;
        if (!isWatchVideo) closeBtn_->gameObject().SetActive(true);
    }
    if (spinButton) spinButton->gameObject().SetActive(false);
    panel::Show(WatchVideoButn, true);
}

void SCDailyLoginSpin::Again_Spin_Btn_Pressed() {
    if (spinning_) {
        engine::Log::Info(kBusyLog);
        return;
    }
    isWatchVideo = true;
    isShurli = false;
    ShowVideo(
        [](SCDailyLoginSpin& wheel) {
            wheel.startSpinning();
            panel::Show(wheel.WatchVideoButn, false);
            if (wheel.closeBtn_) wheel.closeBtn_->gameObject().SetActive(false);
            engine::Ref<SCDailyLoginSpin> self(&wheel);
            // The 12 s outlast the spin's nominal length, 180 steps of 0.01 s plus 4.5 s to
            // settle, about 6.3 s. The pop-up may be gone by then, hence the Ref.
            wheel.Invoke(
                [self] {
                    if (self && self->closeBtn_) {
                        self->closeBtn_->gameObject().SetActive(true);
                        self->closeBtn_->interactable = true;
                    }
                },
                kCloseHiddenAfterPaidSpin, engine::TimeMode::Game);
        },
        [](SCDailyLoginSpin& wheel) { panel::Show(wheel.rewarded, true); });
}

void SCDailyLoginSpin::DoubleBonusClicked() {
    panel::Show(DoubleBonusDialog, true);
}

void SCDailyLoginSpin::CloseDoubleBonusDialog() {
    panel::Show(DoubleBonusDialog, false);
}

void SCDailyLoginSpin::reset_daily_Spiner() {
    if (colorBg_) colorBg_->transform().SetLocalRotation(engine::Quaternion{});
}

void SCDailyLoginSpin::startArrowAnimation(bool isPlayOn) {
    if (!SpinWheelAnimator) return;
    // Without clips even a request to play ends in Stop, so front() is not called on an empty
    // list.
    if (isPlayOn && !SpinWheelAnimator->clips.empty())
        SpinWheelAnimator->Play(SpinWheelAnimator->clips.front().name, 0);
    else
        SpinWheelAnimator->Stop();
}
