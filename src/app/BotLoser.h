/// @file BotLoser.h
/// How the bot plays when it is asked to lose: it fills the board and never
/// clears enough for the goal, so the level ends on the fail panel. It plans
/// only on what a player sees: the board, the offer, the goal and the tiles
/// cleared so far.
#pragma once

#include <vector>

#include "app/BotBoard.h"
#include "app/BotPlanner.h"

namespace app {

class BotLoser {
public:
    /// The drop of the offered stacks that brings the fail panel most surely,
    /// with `goalLeft` tiles still to clear before the level is won.
    static BotPlanner::Drop BestDrop(const BotBoard& board, const BotNeighbours& near,
                                     const BotPlanner::Offer& offered, int goalLeft);

    /// The cells in three classes such that touching cells are never in the
    /// same class (a hexagon grid has exactly one such split, up to the names
    /// of the classes); -1 for a cell that touches no other.
    static std::vector<int> ThreeClasses(const BotNeighbours& near);
};

}  // namespace app
