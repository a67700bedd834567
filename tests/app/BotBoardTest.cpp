/// @file BotBoardTest.cpp
/// The bot's picture of a drop plays out as the resolver does: the first
/// matching neighbour is the oldest stack, and a stack still clearing is
/// passed by, so equal tops may come to rest side by side.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "app/BotBoard.h"

namespace {

using app::BotBoard;
using app::BotNeighbours;

/// Three cells in a row: the middle one touches both ends.
const BotNeighbours kRow = {{1}, {0, 2}, {1}};

BotBoard Row(std::vector<std::vector<int>> stacks, std::vector<std::uint64_t> born) {
    BotBoard board;
    board.stacks = std::move(stacks);
    board.born = std::move(born);
    for (const auto& stack : board.stacks) board.open.push_back(stack.empty());
    board.busy.assign(board.stacks.size(), 0);
    return board;
}

TEST(BotBoardTest, TheOldestMatchingNeighbourGivesFirstWhateverItsCell) {
    // Both ends show the dropped stack's colour; the right one was made first.
    BotBoard board = Row({{0}, {}, {0}}, {5, 0, 3});
    board.Place(1, {0}, 10);
    EXPECT_EQ(board.Resolve(kRow, 1), 0);
    // The right end gives to the dropped stack, which then gives everything
    // to the left end, the smaller stack, in the pass.
    EXPECT_EQ(board.stacks, (std::vector<std::vector<int>>{{0, 0, 0}, {}, {}}));
    EXPECT_EQ(board.open, (std::vector<char>{0, 1, 1}));
}

TEST(BotBoardTest, AStackBusyWhenTheBoardWasReadGivesInTheFirstFullPass) {
    // The left end is busy at the drop, so the dropped stack's top run goes
    // to the right end; by the pass the left end is back and takes the rest.
    BotBoard board = Row({{0}, {}, {1}}, {1, 0, 2});
    board.busy = {1, 0, 0};
    board.Place(1, {0, 1}, 10);
    EXPECT_EQ(board.Resolve(kRow, 1), 0);
    EXPECT_EQ(board.stacks, (std::vector<std::vector<int>>{{0, 0}, {}, {1, 1}}));
    EXPECT_EQ(board.open, (std::vector<char>{0, 1, 0}));
}

TEST(BotBoardTest, AStackBeingClearedIsPassedBySoEqualTopsRestSideBySide) {
    // Both two-coloured: the left end gives its nine to the dropped stack,
    // which then clears ten and shows colour 1 beside the right end's 1s.
    BotBoard board = Row({{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {1, 1}}, {1, 0, 2});
    board.Place(1, {1, 0}, 10);
    EXPECT_EQ(board.Resolve(kRow, 1), 10);
    EXPECT_EQ(board.stacks, (std::vector<std::vector<int>>{{2}, {1}, {1, 1}}));
}

TEST(BotBoardTest, ClearingWholeStacksFreesNoCellBeforeTheGameLooksForOne) {
    // The board is full: the clearing's cell frees only once its tiles have
    // shrunk, after the pass has found no free cell.
    BotBoard board = Row({{0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {2}}, {1, 0, 2});
    board.Place(1, {1, 0}, 10);
    bool filled = false;
    EXPECT_EQ(board.Resolve(kRow, 1, &filled), 10);
    EXPECT_TRUE(filled);
    // At rest the cleared cell is free.
    EXPECT_EQ(board.open, (std::vector<char>{1, 0, 0}));
}

TEST(BotBoardTest, ADropThatMeetsNothingAtTheSingleCheckLeavesTheBoardAsPlaced) {
    // The planner skips Resolve on such a drop: it must then change nothing.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> stacks;
        std::vector<char> busy;
        std::vector<int> dropped;
        bool meets;
    };
    const Case cases[] = {
        {"other tops only", {{1}, {}, {0, 2}}, {0, 0, 0}, {2, 0}, false},
        {"its top colour inside a neighbour, not on top",
         {{0, 1}, {}, {}},
         {0, 0, 0},
         {1, 0},
         false},
        {"a neighbour's top matches", {{1, 0}, {}, {}}, {0, 0, 0}, {1, 0}, true},
        {"the matching top is busy", {{0}, {}, {2}}, {1, 0, 0}, {0}, false},
        {"no neighbour at all", {{}, {}, {}}, {0, 0, 0}, {3}, false},
    };
    for (const Case& c : cases) {
        BotBoard board = Row(c.stacks, {1, 0, 2});
        board.busy = c.busy;
        EXPECT_EQ(board.MeetsOnDrop(kRow, 1, c.dropped), c.meets) << c.what;
        board.Place(1, c.dropped, 10);
        if (c.meets) continue;
        const BotBoard placed = board;
        EXPECT_EQ(board.Resolve(kRow, 1), 0) << c.what;
        EXPECT_EQ(board.stacks, placed.stacks) << c.what;
        EXPECT_EQ(board.open, placed.open) << c.what;
    }
}

}  // namespace
