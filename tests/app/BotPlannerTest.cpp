/// @file BotPlannerTest.cpp
/// The planner values a drop that meets nothing without playing it out;
/// its choice must be the one that playing every drop out on a copy of the
/// board and valuing the result gives, ties included (a value off by the
/// last bit moves a tie).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/BotBoard.h"
#include "app/BotPlanner.h"

namespace {

using app::BotBoard;
using app::BotNeighbours;
using app::BotPlanner;

/// A grid of `columns` x `rows` cells, each touching the cells left, right,
/// above, below and up-left of it (both ways): six or fewer, like hexes.
BotNeighbours Grid(int columns, int rows) {
    BotNeighbours near(static_cast<size_t>(columns * rows));
    const int steps[6][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}};
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < columns; ++q)
            for (const auto& step : steps) {
                const int nq = q + step[0];
                const int nr = r + step[1];
                if (nq >= 0 && nq < columns && nr >= 0 && nr < rows)
                    near[static_cast<size_t>(r * columns + q)].push_back(nr * columns + nq);
            }
    return near;
}

struct Draws {
    std::uint32_t state;
    int Below(int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    }
};

/// Every drop played out on a copy of the board, the first best kept.
BotPlanner::Drop EveryDropPlayedOut(const BotBoard& board, const BotNeighbours& near,
                                    const BotPlanner::Offer& offered) {
    return BotPlanner::FirstBest(board, offered, [&](size_t s, size_t c) {
        BotBoard trial = board;
        trial.Place(static_cast<int>(c), offered.colours[s], offered.born[s]);
        return BotPlanner::Value(trial, near, trial.Resolve(near, static_cast<int>(c)));
    });
}

TEST(BotPlannerTest, ChoosesWhatPlayingEveryDropOutChooses) {
    const BotNeighbours near = Grid(6, 5);
    // The same boards with small colour ids, and with ids from 30 on (some
    // then lie beyond what a set of colours as bits can hold); and boards of
    // taller stacks, where many drops clear.
    struct Boards {
        int firstColour;
        int tallest;
    };
    for (const Boards& boards : {Boards{0, 8}, Boards{30, 8}, Boards{0, 14}}) {
        const int firstColour = boards.firstColour;
        Draws draws{11};
        int differentCells = 0;
        for (int round = 0; round < 400; ++round) {
            // From nearly empty to nearly full, few colours (many equal
            // values), some stacks still busy.
            const int taken = draws.Below(10);
            const int colours = 2 + draws.Below(3);
            const auto colour = [&] { return firstColour + draws.Below(colours); };
            BotBoard board;
            for (size_t c = 0; c < near.size(); ++c) {
                std::vector<int> stack;
                if (draws.Below(10) < taken)
                    for (int t = 1 + draws.Below(boards.tallest); t > 0; --t)
                        stack.push_back(colour());
                board.open.push_back(stack.empty() && draws.Below(12) != 0);
                board.born.push_back(stack.empty() ? 0 : 1 + draws.Below(40));
                board.busy.push_back(!stack.empty() && draws.Below(6) == 0);
                board.stacks.push_back(std::move(stack));
            }
            BotPlanner::Offer offer;
            for (int s = draws.Below(4); s > 0; --s) {
                std::vector<int> stack;
                for (int t = 1 + draws.Below(5); t > 0; --t) stack.push_back(colour());
                offer.colours.push_back(stack);
                offer.born.push_back(100 + static_cast<std::uint64_t>(s));
            }
            const BotPlanner::Drop expected = EveryDropPlayedOut(board, near, offer);
            const BotPlanner::Drop chosen = BotPlanner::BestDrop(board, near, offer);
            EXPECT_EQ(chosen.stack, expected.stack)
                << "round " << round << " from " << firstColour << " up to " << boards.tallest;
            ASSERT_EQ(chosen.cell, expected.cell)
                << "round " << round << " from " << firstColour << " up to " << boards.tallest;
            differentCells += expected.cell >= 0 && expected.cell != 0;
        }
        EXPECT_GT(differentCells, 100) << "the boards leave the planner real choices";
    }
}

}  // namespace
