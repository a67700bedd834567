/// @file TweenManager.cpp
#include "frontend/TweenManager.h"

#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/UiTweens.h"
#include "platform/engine/ui/Text.h"

namespace {

// Plays the enable-time animation as a set of steps, one for each flag that is set. Most steps put
// the element at its start value at once and then hand a tween to the engine, so steps can overlap
// on one element. OnEnable refreshes `rect` first because PositionStep dereferences it. The shake
// can start from OnEnable and also from the end of a scale that does not loop. Loops turns a flag
// into a loop count, −1 for endless or 1 for a single run.
int Loops(bool looping) {
    return looping ? -1 : 1;
}

}  // namespace

void TweenManager::OnEnable() {
    rect = &engine::RectTransform::Of(gameObject());
    // Tweens left over from an earlier enable go before the steps start; a kill placed after them
    // would hit the new ones.
    engine::DOKill(transform());
    if (isPosition) PositionStep();
    if (isRotation) RotationStep();
    if (isScale) ScaleStep();
    if (isFade) FadeStep();
    if (isShake) ShakeStep();
    if (isImageFilled) FillStep();
}

void TweenManager::PositionStep() {
    engine::RectTransform& r = *rect;
    const engine::Vector2 now = r.anchoredPosition();
    // An axis without its flag keeps its current value at both ends. With only isX set, startX
    // −500, endX 0 and the element at (20, 80), it jumps to (−500, 80) and moves to (0, 80).
    r.SetAnchoredPosition({isX ? startX : now.x, isY ? startY : now.y});
    engine::DOAnchorPos(r, {isX ? endX : now.x, isY ? endY : now.y}, duration)
        .SetEase(ease)
        .SetLoops(Loops(isLoopable), PositionLoopType)
        .SetDelay(positionDelay)
        .SetUpdate(true);
}

void TweenManager::RotationStep() {
    engine::Transform& t = transform();
    const engine::Vector3 now = t.localEulerAngles();
    t.SetLocalEulerAngles({isRX ? startRX : now.x, isRY ? startRY : now.y, isRZ ? startRZ : now.z});
    // The angles are read back after the start is set, so an unflagged axis takes as its target
    // the value the transform now reports.
    const engine::Vector3 from = t.localEulerAngles();
    engine::DOLocalRotate(t, {isRX ? endRX : from.x, isRY ? endRY : from.y, isRZ ? endRZ : from.z},
                          duration, rotateMode)
        .SetEase(ease)
        .SetLoops(Loops(isRotationLoopable), rotateLooptype)
        .SetDelay(RotationDelay)
        .SetUpdate(true);
}

void TweenManager::ScaleStep() {
    engine::Transform& t = transform();
    t.SetLocalScale({startScale, startScale, startScale});
    auto scale = engine::DOScale(t, endScale, duration)
                     .SetDelay(delayDuration)
                     .SetLoops(Loops(isScaleLoop), scaleLoopType)
                     .SetUpdate(true);
    // An endless scale never completes, so only the single run gets the callback. The reference
    // guards against this component being destroyed before the tween ends.
    if (!isScaleLoop) {
        engine::Ref<TweenManager> self(this);
        scale.OnComplete([self] {
            if (self) self->ShakeStep();
        });
    }
}

void TweenManager::ShakeStep() {
    // The scale's callback calls this without looking at the flag, so the flag is tested here.
    if (!isShake) return;
    engine::DOShakePosition(transform(), shakeDuration, strength, kShakeVibrato, kShakeRandomness,
                            true)
        .SetLoops(-1, engine::LoopType::Yoyo);
    const std::pair<bool, engine::Ref<engine::GameObject>> particles[] = {
        {isStaroneparticle, staroneparticle},
        {isStartwoparticle, startwoparticle},
        {isStarthreeparticle, starthreeparticle}};
    for (const auto& [flagged, particle] : particles) {
        if (!flagged) continue;
        if (particle) particle->SetActive(true);
        // Stops at the first flagged entry even when its object is unset. With flags false, true,
        // true only the second is shown.
        break;
    }
}

void TweenManager::FadeStep() {
    if (!isChild) {
        if (auto* image = gameObject().GetComponent<engine::Image>()) {
            // Set before the tween, so the image already has its start alpha while the delay runs.
            image->color.a = startFadeVal;
            engine::DOFade(*image, endFadeVal, duration)
                .SetEase(ease)
                .SetLoops(Loops(isLoop), fadeLoopType)
                .SetDelay(fadeDaly)
                .SetUpdate(true);
        }
        return;
    }
    for (engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>()) {
        image->color.a = startFadeVal;
        engine::DOFade(*image, endFadeVal, duration)
            .SetEase(ease)
            .SetLoops(Loops(isLoop), fadeLoopType)
            .SetUpdate(true);
    }
    for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>()) {
        text->color.a = startFadeVal;
        engine::DOFade(*text, endFadeVal, duration).SetEase(ease).SetUpdate(true);
    }
}

void TweenManager::FillStep() {
    // Looked up again on every enable, so a reference set in the scene is replaced by this
    // object's own image.
    Fillimage = gameObject().GetComponent<engine::Image>();
    if (!Fillimage) return;
    Fillimage->fillAmount = startFillValue;
    engine::DOFillAmount(*Fillimage, EndFillValue, duration)
        .SetEase(imageFillEase)
        .SetLoops(ImageFillLoopNubmer, ImageFillLoopType);
}
