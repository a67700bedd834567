/// @file Button.cpp
#include "platform/engine/ui/Button.h"

namespace engine {

// Pointer clicks must pass pressAccepted first, then share Click and its interactability check
// with scripts.
bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (pressAccepted()) Click();
}

}  // namespace engine
