/// @file ColourBlindSwitch.h
/// The "Colour-blind symbols" switch of a settings panel: a tap turns the
/// tile symbols on or off, and its mark shows which.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class ColourBlindSwitch : public engine::Component {
public:
    /// Shown while the symbols are on.
    engine::Ref<engine::GameObject> onMarker;

    void OnEnable() override { Show(); }
    void Toggle();
    /// Brings the mark in line with the switch.
    void Show();
};
