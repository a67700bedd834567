/// @file Selectable.cpp
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

// Derives a widget's interactability and tint each time they are asked for. Only the held flag and
// the outcome of the last press are stored between pointer events, and disabling the component
// clears both.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

Color Selectable::StateTint() const {
    if (!IsInteractable()) return colors.disabled;
    return pressed_ ? colors.pressed : colors.normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressAccepted_ = IsInteractable();
    pressed_ = pressAccepted_;
}

// pressAccepted_ keeps its value after the release, until the next press or a disable.
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Selectable::OnDisable() {
    pressed_ = false;
    pressAccepted_ = false;
}

}  // namespace engine
