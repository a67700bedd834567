/// @file PowerUpInventory.h
/// The stored power-up counts as every grant outside a level's own use
/// reaches them: treasure box, daily bonus, spin wheel, shop packs. A grant
/// writes the counts and then refreshes whichever scene is live, so it
/// works the same from the menu, from a level, or with neither scene up.
#pragma once

#include <array>

class PowerUpInventory {
public:
    /// The stored counts of hammer, swipe and reset, in that order.
    static std::array<int, 3> Counts();
    /// Adds the amounts to "Hammer", "Swipe" and "Reset" (a sum stops at
    /// the largest int), then shows the new counts in the live scene.
    static void Add(int hammer, int swipe, int reset);
    /// Shows the stored counts on the live menu's labels and the live
    /// level's power-up buttons.
    static void ShowCounts();
};
