/// @file ClockNeedleAnimation.cpp
#include "level/ClockNeedleAnimation.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/tween/TweenTransform.h"

void ClockNeedleAnimation::Start() {
    RotateNeedle();
}

void ClockNeedleAnimation::RotateNeedle() {
    if (isAnimating || !needleTransform) return;
    engine::Transform& needle = needleTransform->transform();
    // The quarter the needle stands nearest to; an exact half goes to the
    // even quarter, so an overshoot never skips a step.
    const float quarter = std::nearbyint(needle.localEulerAngles().z / 90.f);
    isAnimating = true;
    engine::Ref<ClockNeedleAnimation> self(this);
    engine::DOLocalRotate(needle, {0, 0, 90.f * quarter - 90.f}, rotationDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            if (!self) return;
            self->Invoke(
                [self] {
                    if (!self) return;
                    self->isAnimating = false;
                    self->RotateNeedle();
                },
                self->delayAfterRotation, engine::TimeMode::Realtime);
        });
}
