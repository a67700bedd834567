/// @file LevelEndScene.h
/// Scene data of the level's end: the level-complete panel with its
/// multiplier bar, the coin flights, the board's departure, and what the
/// fail panel's revive, skip and restart buttons do.
#pragma once

#include "platform/engine/core/GameObject.h"
#include "scenes/LevelScreen.h"

class CurrencyManager;
class GameManager;

namespace scenes {

/// Fills the level screen's win panel, binds its fail, pause and shop
/// buttons, and hands the new components to the level controller and the
/// cash owner. `offer` is the parent of the offered stacks.
void BuildLevelEnd(LevelScreen& ui, GameManager& gm, CurrencyManager& cash,
                   engine::GameObject* offer);

}  // namespace scenes
