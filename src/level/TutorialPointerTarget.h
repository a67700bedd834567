/// @file TutorialPointerTarget.h
/// Keeps a widget on the screen point a tutorial pointer aims at: over a
/// world object, or where the finger has to be for a stack picked up at its
/// place in the offer to hang over its drop cell.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

class TutorialPointerTarget : public engine::Component {
public:
    enum class Aim {
        /// Over `target` (plus `worldOffset`).
        OnObject,
        /// Where the finger must be for the stack standing at `target`,
        /// pressed at `target` + `worldOffset`, to be held over `dropCell`.
        DropFinger,
    };

    Aim aim = Aim::OnObject;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> dropCell;
    engine::Vector3 worldOffset;
    /// Added on the canvas after the aim point is found.
    engine::Vector2 canvasOffset;
    /// The drag component's hold offset: the held stack hangs this far from
    /// the finger (its y plus the hold height is the holding height).
    engine::Vector3 touchOffset{0, 1.5f, 1.5f};

    void OnEnable() override;
    void LateUpdate() override;

    /// The screen pixel the widget aims at now; false when it cannot tell
    /// (no camera, no target, or a camera that does not look down).
    bool AimScreenPoint(engine::Vector2& screen) const;

private:
    void Place();
};
