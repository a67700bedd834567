/// @file Button.h
/// A pressable widget that calls its listeners when clicked.
#pragma once

#include "platform/engine/input/UiEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

/// Clicks when a press that began on it while interactable is released over
/// it and it is still interactable. Its graphics still take presses while it
/// is not interactable, so a greyed-out button does not let taps through to
/// the board behind it.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    /// Clicks as a tap would, without the pointer: for scripted play. False
    /// (and no listener runs) when the button is not interactable.
    bool Click();

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
