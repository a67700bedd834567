/// @file BotBoard.h
/// The bot's picture of the board: the colours of the stack on each cell of
/// the level's layout, which cells are free, which cells touch, and what a
/// drop leads to once the resolver has played it out. The moves follow the
/// same stack rules the components play by.
#pragma once

#include <vector>

class GameManager;
class TilesHolder;

namespace engine {
class GameObject;
}

namespace app {

/// Cells that touch, per cell of the layout, in cell order.
using BotNeighbours = std::vector<std::vector<int>>;

struct BotBoard {
    std::vector<std::vector<int>> stacks;  ///< colour ids per cell, bottom first
    std::vector<char> open;                ///< free cell: a stack may be dropped here

    /// The cells of the level's layout as they stand now.
    static BotBoard Read(const GameManager& gm);
    /// Which cells touch: the stacks' neighbour boxes find exactly the six
    /// cells one spacing away.
    static BotNeighbours NeighboursOf(const GameManager& gm);

    /// A throw as the game makes it; a giver left empty frees its cell.
    void Give(int from, int to);
    /// The clearings at the end of a pass without throws; returns the tiles cleared.
    int ClearFullStacks();
    /// What a drop on `cell` leads to, the way the resolver plays it out: the
    /// single check around the dropped stack, then full passes (smallest
    /// stacks first) and clearings until nothing moves. Returns the tiles
    /// cleared; `filled`, when given, is set if no cell was free at a moment
    /// the game tests for one (after the check and after every pass).
    int Resolve(const BotNeighbours& near, int cell, bool* filled = nullptr);
};

/// The colour ids of a stack's tiles, bottom first.
std::vector<int> ColoursOf(const TilesHolder& stack);

/// The stack standing on a cell, if any (a donor emptied a moment ago or a
/// hammered stack no longer counts).
TilesHolder* StackOn(const engine::GameObject& cell);

}  // namespace app
