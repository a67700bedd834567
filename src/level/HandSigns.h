/// @file HandSigns.h
/// A looping pointer for tutorial screens: it jumps to its first target and
/// glides from target to target, round and round.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/tween/TweenHandle.h"

class HandSigns : public engine::Component {
public:
    /// The widget that moves (the hand image, or its anchor).
    engine::Ref<engine::GameObject> imageRectTransform;
    /// Where it goes, in order; it comes back to the first one at once.
    std::vector<engine::Ref<engine::GameObject>> targetPositions;
    float regularDuration = 1.f;
    float immediateDuration = 0.001f;
    int currentTargetIndex = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// One move to the current target; when it ends the next one starts.
    void MoveToNextTarget();

private:
    bool started_ = false;
    engine::Tween move_;
};
