/// @file ScaleConstraint.h
/// Keeps an object's local scale equal to another object's, every frame
/// after the tweens have moved: scene data ties a panel's frame to its
/// contents so the two grow and shrink as one.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

namespace engine {

class ScaleConstraint : public Component {
public:
    /// The object whose local scale this one copies; nothing happens while unset or gone.
    Ref<GameObject> source;

    /// Takes the source's scale at once when shown, before it is first drawn.
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace engine
