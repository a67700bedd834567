/// @file PowerUpsScene.h
/// The power-ups of the gameplay scene as data: the three entries with
/// their unlock levels and prices, the buttons' badges, locks and coins, the
/// purchase dialog, the tutorial pointers and hands, and the mode banners.
#pragma once

#include "scenes/LevelScreen.h"

class GameManager;
class PowerUps;

namespace scenes {

/// Power-up numbers and what the scene sets for each.
struct PowerUpEntryData {
    const char* name;
    const char* sprite;
    const char* description;
    int price;
    int unlockAfterLevel;
};

/// Hammer from level 2, swipe from 4, reset from 6, each priced at two to
/// three levels' cash (a level pays about 50 to 75).
inline constexpr PowerUpEntryData kPowerUpEntries[] = {
    {"Hammer", "hammer", "Smash one stack off the board.", 150, 1},
    {"Swipe", "swipe", "Move a stack to a free cell, or swap it with another stack.", 120, 3},
    {"Reset", "reset", "Swap the stacks on offer for a brand-new set.", 100, 5},
};

/// Adds the power-ups to the level screen `ui` and hands them to `gm`.
/// Call after the level controller and the cash owner exist.
PowerUps* BuildPowerUps(const LevelScreen& ui, GameManager& gm);

}  // namespace scenes
