/// @file TargetPanelAnimation.cpp
#include "level/TargetPanelAnimation.h"

#include "level/GameManager.h"
#include "level/Tutorial.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "powerups/PowerUps.h"

using engine::Ease;
using engine::Ref;

namespace {

void Show(const Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void Fade(const Ref<engine::Image>& image, float alpha, float seconds, Ease ease) {
    if (image) engine::DOFade(*image, alpha, seconds).SetEase(ease);
}

// Hands back the tween so a caller can wait for the shrink or let it run; a missing object gives
// an empty tween.
engine::Tween ScaleAway(const Ref<engine::GameObject>& object) {
    if (!object) return {};
    return engine::DOScale(object->transform(), 0, 0.25f).SetEase(Ease::InOutBack);
}

engine::Tween MoveTo(const Ref<engine::GameObject>& object, const Ref<engine::GameObject>& to,
                     float seconds) {
    if (!object || !to) return {};
    return engine::DOMove(object->transform(), to->transform().position(), seconds)
        .SetEase(Ease::InOutSine);
}

}  // namespace

void TargetPanelAnimation::Start() {
    InitializeAnim();
    // The one-second delay also gives the 0.001 s and 0.01 s tweens of InitializeAnim time to end
    // before Animate tweens the same card and dimmer.
    Invoke([this] { StartSequence(Animate()); }, kAnimateDelay, engine::TimeMode::Game);
}

void TargetPanelAnimation::InitializeAnim() {
    const std::array<Ref<engine::GameObject>, 7> controls = {
        coinBar, levelText, Free_Coins_btn, settingButton, vipButton, powerUps, sliderBar};
    for (size_t k = 0; k < controls.size(); ++k) {
        // The active flag has to be read before the next line clears it. A second call before the
        // controls are back would find them all hidden and leave restored_ empty.
        restored_[k] = controls[k] && controls[k]->activeSelf() ? controls[k] : nullptr;
        Show(controls[k], false);
    }
    for (const auto& object :
         {timer, levelTextTarget, goalTextTarget, goalTarget, star1Target, star2Target, hexagon})
        Show(object, false);
    Fade(blackBGImage, 0, 0.01f, Ease::OutQuad);
    if (targetPanelImage) {
        engine::Transform& card = targetPanelImage->transform();
        engine::DOLocalMoveY(card, kCardStartY, 0.001f);
        engine::DOScale(card, kCardSmallScale, 0.001f);
    }
}

engine::Sequence TargetPanelAnimation::Animate() {
    if (!targetPanelImage) {
        // With no card there is nothing to play, but Finish still has to run because it turns on
        // touchActive.
        Finish();
        co_return;
    }
    engine::Transform& card = targetPanelImage->transform();

    // Dimmer, scale and slide start together and last 0.5 s each, so waiting for the slide covers
    // all three.
    Fade(blackBGImage, kDimmerHalf, 0.5f, Ease::InOutQuad);
    engine::DOScale(card, 1, 0.5f);
    co_await engine::DOLocalMoveY(card, kCardRestY, 0.5f)
        .SetEase(Ease::InOutExpo)
        .WaitForCompletion();

    Fade(blackBGImage, kDimmerFull, 0.5f, Ease::InOutQuad);
    Show(levelTextTarget, true);
    // The reveal keeps its rhythm in real time, whatever the time scale.
    co_await engine::WaitRealtime(animationDelay);
    Show(goalTarget, true);
    Show(hexagon, true);
    Show(goalTextTarget, true);
    co_await engine::WaitRealtime(animationDelay);
    Show(star1Target, true);
    Show(star2Target, true);
    // With animationDelay at 0.5, the title has been up for 3 s, the goal for 2.5 s and the stars
    // for 2 s when this wait ends.
    co_await engine::WaitRealtime(kHoldSeconds);

    // These four shrink alongside star2Target, whose tween has the same length and is the one
    // waited for. The hexagon is left out because it flies on.
    for (const auto& object : {levelTextTarget, goalTarget, goalTextTarget, star1Target})
        ScaleAway(object);
    co_await ScaleAway(star2Target).WaitForCompletion();

    co_await MoveTo(hexagon, hexagonPos1, 0.25f).WaitForCompletion();
    // Not waited for: it takes the same 0.5 s as the card's shrink, fade and move, so hexagon and
    // card reach hexagonPos2 together.
    MoveTo(hexagon, hexagonPos2, 0.5f);
    engine::DOScale(card, kCardSmallScale, 0.5f);
    engine::DOFade(*targetPanelImage, 0, 0.5f).SetEase(Ease::OutBack);
    if (hexagonPos2)
        co_await engine::DOMove(card, hexagonPos2->transform().position(), 0.5f)
            .SetEase(Ease::InOutSine)
            .WaitForCompletion();

    Fade(blackBGImage, 0, 0.5f, Ease::InOutQuad);
    // The clock stays hidden; a timed level shows it when the intro ends.
    for (const auto& control : restored_) Show(control, true);
    co_await MoveTo(hexagon, hexagonFinalPos, 0.5f).WaitForCompletion();
    Finish();
}

void TargetPanelAnimation::Finish() {
    Show(targetPanel, false);
    Show(hexagon, false);
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Must come before ActivateUnlockedTutorials; set afterwards, it would undo a block that call
    // had placed on the input.
    gm->touchActive = true;
    if (gm->timedLevels && gm->levelNo != 0) gm->StartLevelCountdown();
    // The pointers of newly unlocked power-ups start here; each may take the
    // board's input back until the player has tried it.
    if (PowerUps* powerUps = gm->PowerUpss.get()) powerUps->ActivateUnlockedTutorials();
    // On level 0 this is what starts the guidance: stepCounter begins at 0, so the first step
    // appears only after the panel is hidden.
    if (Tutorial::IsTutorial() && gm->tutorial) gm->tutorial->CallNextStep();
}
