/// @file SpinWheelPanel.h
/// Scene data of the main menu's prize wheel pop-up: the wheel with its
/// seven prizes, the ticking pointer, the buttons and the fireworks.
#pragma once

#include <string_view>

#include "platform/engine/core/GameObject.h"

class SCDailyLoginSpin;

namespace scenes {

// The names the bot and the tests find the pop-up's parts by.
inline constexpr std::string_view kSpinWheelPopupName = "SpinWheelPopup";
inline constexpr std::string_view kSpinWheelCloseButtonName = "SpinWheelCloseButton";

/// Builds the pop-up under the menu's `popUps` and its opening button on `page`.
SCDailyLoginSpin& BuildSpinWheelPanel(engine::GameObject* popUps, engine::GameObject* page);

}  // namespace scenes
