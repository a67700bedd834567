/// @file HandSigns.cpp
#include "level/HandSigns.h"

#include "platform/engine/tween/Tween.h"

void HandSigns::Start() {
    started_ = true;
    MoveToNextTarget();
}

void HandSigns::OnEnable() {
    // Shown for the first time: it stands on its first target at once, not
    // for a frame or two wherever the scene left it before its first move.
    // Hidden and shown again: it carries on towards the target it was heading for.
    if (!started_) {
        if (imageRectTransform && currentTargetIndex == 0 && !targetPositions.empty() &&
            targetPositions.front())
            imageRectTransform->transform().SetPosition(
                targetPositions.front()->transform().position());
    } else if (!move_.IsActive()) {
        MoveToNextTarget();
    }
}

void HandSigns::OnDisable() {
    // A hidden pointer has nothing to show; its loop waits for the next showing.
    move_.Kill();
}

void HandSigns::MoveToNextTarget() {
    const int count = static_cast<int>(targetPositions.size());
    if (!imageRectTransform || count == 0) return;
    if (currentTargetIndex < 0 || currentTargetIndex >= count) currentTargetIndex = 0;
    const engine::Ref<engine::GameObject>& target =
        targetPositions[static_cast<size_t>(currentTargetIndex)];
    if (!target) return;
    const float duration = currentTargetIndex == 0 ? immediateDuration : regularDuration;
    const engine::Ref<HandSigns> self(this);
    move_ =
        engine::DOMove(imageRectTransform->transform(), target->transform().position(), duration)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self] {
                if (!self) return;
                ++self->currentTargetIndex;  // past the last: back to the first
                self->MoveToNextTarget();
            });
}
