/// @file ColourBlindSwitchUi.h
/// The "Colour-blind symbols" switch as a settings panel shows it.
#pragma once

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"

class ColourBlindSwitch;

namespace scenes {

/// A wide button "ColourBlindButton" centred `offset` from the centre of
/// `parent`: a box that holds a mark while the symbols are on, and the caption.
ColourBlindSwitch* BuildColourBlindSwitch(engine::GameObject* parent, engine::Vector2 offset);

}  // namespace scenes
