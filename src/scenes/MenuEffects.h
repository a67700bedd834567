/// @file MenuEffects.h
/// The screen effects of the main menu: the Play button's pulse, the pop-in
/// of its remove-ads and treasure-box panels, the treasure box's selectors.
#pragma once

#include "scenes/MainMenuScene.h"

namespace scenes {

void BuildMenuEffects(MainMenuScreen& screen);

}  // namespace scenes
