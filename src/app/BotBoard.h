/// @file BotBoard.h
/// The bot's picture of the board: the colours of the stack on each cell of
/// the level's layout, which cells are free, which cells touch, and what a
/// drop leads to once the resolver has played it out. The moves follow the
/// same stack rules the components play by.
#pragma once

#include <cstdint>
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
    /// When each cell's stack was made (its object's id; 0 for none): the
    /// order the neighbour queries list stacks in, and a pass visits stacks
    /// of equal size in.
    std::vector<std::uint64_t> born;
    /// The cell's stack is giving, receiving or being cleared: the moves
    /// pass it by until the first full pass after the drop.
    std::vector<char> busy;
    /// The game's frame and its pause after a pass that started clearings.
    double frameTime = 1.0 / 60.0;
    double clearPause = 0.5;

    /// The cells of the level's layout as they stand now (the lists keep
    /// their room from one reading to the next).
    void ReadFrom(const GameManager& gm);
    /// Which cells touch: the stacks' neighbour boxes find exactly the six
    /// cells one spacing away.
    static BotNeighbours NeighboursOf(const GameManager& gm);

    /// A stack of `colours` made as object `id` dropped on free `cell`.
    void Place(int cell, const std::vector<int>& colours, std::uint64_t id);
    /// A throw as the game makes it; a giver left empty frees its cell.
    /// Returns the tiles that went over.
    int Give(int from, int to);
    /// What a drop on `cell` leads to, the way the resolver plays it out, on
    /// the game's clock: the single check around the dropped stack, then full
    /// passes (smallest stacks first) and clearings until a pass finds
    /// nothing. Stacks busy giving, receiving or clearing are passed by, so
    /// the board may come to rest with equal tops side by side. Returns the
    /// tiles cleared; `filled`, when given, is set if no cell was free at a
    /// moment the game tests for one (after the check and after every pass).
    /// `changed`, when given, is added every cell whose tiles or free mark
    /// the resolution changed (some more than once), besides the busy marks
    /// it ends.
    int Resolve(const BotNeighbours& near, int cell, bool* filled = nullptr,
                std::vector<int>* changed = nullptr);
    /// Whether a stack of `colours` placed on free `cell` meets a neighbour
    /// at the single check (a throw one way or the other). When it does not,
    /// Resolve moves and clears nothing: it only ends every busy mark.
    bool MeetsOnDrop(const BotNeighbours& near, int cell, const std::vector<int>& colours) const;
};

/// A colour as a bit of a set of colours (a level has a handful); a colour
/// beyond what the bits hold has none.
inline unsigned ColourBit(int colour) {
    return colour >= 0 && colour < 32 ? 1u << static_cast<unsigned>(colour) : 0u;
}

/// The colour ids of a stack's tiles, bottom first.
std::vector<int> ColoursOf(const TilesHolder& stack);
/// The same, added to `colours`.
void ColoursInto(const TilesHolder& stack, std::vector<int>& colours);

/// The stack standing on a cell, if any (a donor emptied a moment ago or a
/// hammered stack no longer counts).
TilesHolder* StackOn(const engine::GameObject& cell);

}  // namespace app
