/// @file ClockNeedleAnimation.h
/// Turns the needle of the level clock's icon a quarter turn clockwise,
/// with a slight overshoot, then rests; over and over.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

class ClockNeedleAnimation : public engine::Component {
public:
    engine::Ref<engine::GameObject> needleTransform;
    float rotationDuration = 1.f;
    float delayAfterRotation = 1.f;
    bool isAnimating = false;

    void Start() override;
    /// One quarter step, landing on a multiple of 90°; starts itself again
    /// after the rest.
    void RotateNeedle();
};
