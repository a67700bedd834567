/// @file Selectable.h
/// Base of the widgets a player operates (buttons, sliders, drop-downs):
/// interactable flag, pressed state, state tint.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {

class Graphic;

/// Tints the target graphic's colour by state.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A press on any graphic inside a Selectable's object (its own or a child's,
/// such as a button's label) goes to the nearest enabled Selectable above it:
/// that object's components receive the pointer hooks. Game components that
/// want presses from a whole widget put themselves next to it.
class Selectable : public Component {
public:
    bool interactable = true;
    ColorBlock colors;
    /// The graphic the state tint applies to; empty means the Graphic on
    /// this object.
    Ref<Graphic> targetGraphic;

    /// interactable, enabled, on an active object, and every canvas group
    /// above it interactable.
    bool IsInteractable() const;
    /// Held down by the pointer right now (and interactable).
    bool pressed() const { return pressed_ && IsInteractable(); }
    /// The tint for the current state (disabled, pressed or normal).
    Color StateTint() const;
    Graphic* TargetGraphic() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

protected:
    /// The last press landed on this widget while it was interactable.
    bool pressAccepted() const { return pressAccepted_; }

private:
    bool pressed_ = false;
    bool pressAccepted_ = false;
};

}  // namespace engine
