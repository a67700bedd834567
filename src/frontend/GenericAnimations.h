/// @file GenericAnimations.h
/// A pop-in: every time its object is enabled the element grows from
/// nothing to its size with a slight overshoot.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/RectTransform.h"

class GenericAnimations : public engine::Component {
public:
    /// The element that pops; when scene data leaves it empty it is this
    /// object's own, found when the scene starts (after the first enable,
    /// which therefore does not pop).
    engine::Ref<engine::RectTransform> rect;

    static constexpr float kPopSeconds = 0.5f;

    void Start() override;
    void OnEnable() override;
};
