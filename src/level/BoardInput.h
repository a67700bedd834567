/// @file BoardInput.h
/// Whether the board may take the player's presses at this moment.
#pragma once

class BoardInput {
public:
    /// True once the level is won or failed, while it is paused, and while a
    /// panel lies over the board (fail, win, pause, shop, power-up purchase,
    /// remove-ads offer, loading screen). Stack drags and taps on locked
    /// cells are ignored then, whatever the pointer hits.
    static bool Blocked();
};
