/// @file BotPlanner.h
/// How the bot chooses: it plays every drop of every offered stack out on
/// its picture of the board and values the board each leaves at rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/BotBoard.h"

namespace app {

class BotPlanner {
public:
    /// A drop: offered stack `stack` onto cell `cell`; -1 when there is none.
    struct Drop {
        int stack = -1;
        int cell = -1;
    };

    /// The stacks on offer: their colours, bottom first, and their objects' ids.
    struct Offer {
        std::vector<std::vector<int>> colours;
        std::vector<std::uint64_t> born;
    };

    /// Tiles of the top colour on top of a stack (0 for none).
    static int TopRun(const std::vector<int>& stack);

    /// How good a board at rest is for the game to come (see the .cpp).
    static double Value(const BotBoard& board, const BotNeighbours& near, int cleared);

    /// The best drop of the offered stacks (their colours, bottom first) on
    /// a free cell. Ties keep the first found, stacks in offer order, cells
    /// in layout order. (The bot asked to lose chooses with BotLoser.)
    static Drop BestDrop(const BotBoard& board, const BotNeighbours& near, const Offer& offered);

    /// Every drop of an offered stack on a free cell valued by
    /// `valueOf(stack, cell)`; the first of the best is kept, stacks in offer
    /// order, cells in layout order.
    template <class ValueOf>
    static Drop FirstBest(const BotBoard& board, const Offer& offered, const ValueOf& valueOf) {
        double best = -std::numeric_limits<double>::infinity();
        Drop drop;
        for (size_t s = 0; s < offered.colours.size(); ++s) {
            if (offered.colours[s].empty()) continue;
            for (size_t c = 0; c < board.stacks.size(); ++c) {
                if (!board.open[c]) continue;
                const double value = valueOf(s, c);
                if (value > best) {
                    best = value;
                    drop = {static_cast<int>(s), static_cast<int>(c)};
                }
            }
        }
        return drop;
    }

    /// The cells holding a stack, the one the board is best without first.
    static std::vector<size_t> SmashOrder(const BotBoard& board, const BotNeighbours& near);
};

}  // namespace app
