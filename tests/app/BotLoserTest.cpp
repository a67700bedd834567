/// @file BotLoserTest.cpp
/// The losing bot's choices on small boards: the cells split into three
/// classes that never touch, a stack goes to its colour's class, and the
/// goal decides whether a clearing is harmless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BotBoard.h"
#include "app/BotLoser.h"
#include "board/StackRules.h"
#include "scenes/BoardLayouts.h"

namespace {

using app::BotBoard;
using app::BotLoser;
using app::BotNeighbours;
using app::BotPlanner;

BotNeighbours NeighboursOf(const std::vector<scenes::Hex>& cells) {
    BotNeighbours near(cells.size());
    for (size_t a = 0; a < cells.size(); ++a)
        for (size_t b = 0; b < cells.size(); ++b)
            if (scenes::HexDistance(cells[a], cells[b]) == 1)
                near[a].push_back(static_cast<int>(b));
    return near;
}

BotBoard EmptyBoard(size_t cells) {
    BotBoard board;
    board.stacks.assign(cells, {});
    board.open.assign(cells, 1);
    board.born.assign(cells, 0);
    board.busy.assign(cells, 0);
    return board;
}

BotPlanner::Offer OfferOf(std::vector<std::vector<int>> stacks) {
    BotPlanner::Offer offer;
    offer.colours = std::move(stacks);
    for (size_t k = 0; k < offer.colours.size(); ++k) offer.born.push_back(1000 + k);
    return offer;
}

TEST(BotLoserTest, EveryLayoutSplitsIntoThreeClassesThatNeverTouch) {
    for (const scenes::BoardLayout& layout : scenes::BoardLayouts()) {
        SCOPED_TRACE(layout.name);
        const BotNeighbours near = NeighboursOf(layout.cells);
        const std::vector<int> classes = BotLoser::ThreeClasses(near);
        std::vector<int> sizes(3, 0);
        for (size_t c = 0; c < near.size(); ++c) {
            // A cell in no three touching cells (the flower's tips) may take
            // either colour its one neighbour leaves.
            if (classes[c] < 0) {
                EXPECT_LE(near[c].size(), 1u) << "cell " << c;
                continue;
            }
            ++sizes[static_cast<size_t>(classes[c])];
            for (int n : near[c]) EXPECT_NE(classes[c], classes[static_cast<size_t>(n)]);
        }
        for (int size : sizes) EXPECT_GE(size, static_cast<int>(near.size()) / 4);
    }
}

TEST(BotLoserTest, AStackGoesWhereItsColourFollowsTheClassesAndPassesNothing) {
    const scenes::BoardLayout& layout = scenes::BoardLayouts()[1];
    const BotNeighbours near = NeighboursOf(layout.cells);
    const std::vector<int> classes = BotLoser::ThreeClasses(near);
    // One stack of each colour on a cell of its own class names the classes.
    BotBoard board = EmptyBoard(near.size());
    std::vector<char> named(3, 0);
    for (size_t c = 0; c < near.size(); ++c) {
        const int cls = classes[c];
        if (cls < 0 || named[static_cast<size_t>(cls)]) continue;
        named[static_cast<size_t>(cls)] = 1;
        board.Place(static_cast<int>(c), {cls, cls}, 1 + c);
    }
    for (int colour = 0; colour < 3; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        const BotPlanner::Drop drop =
            BotLoser::BestDrop(board, near, OfferOf({{colour, colour, colour}}), 100);
        ASSERT_EQ(drop.stack, 0);
        ASSERT_GE(drop.cell, 0);
        EXPECT_EQ(classes[static_cast<size_t>(drop.cell)], colour);
        for (int n : near[static_cast<size_t>(drop.cell)])
            EXPECT_NE(stackrules::TopColour(board.stacks[static_cast<size_t>(n)]), colour);
    }
}

TEST(BotLoserTest, TheOfferIsPlayedInTheOrderThatFillsTheBoardWithoutAPass) {
    // The free cell 0 touches cell 1 (six of colour 1 on colour 4) and cell
    // 2 (three of colour 2). Five of colour 1 on colour 3 dropped first would
    // take cell 1's run and clear eleven; two of colour 2 dropped first
    // empty cell 2, and the other stack then fills it beside nothing it
    // matches.
    const BotNeighbours near = {{1, 2}, {0}, {0}};
    BotBoard board = EmptyBoard(3);
    board.Place(1, {4, 1, 1, 1, 1, 1, 1}, 1);
    board.Place(2, {2, 2, 2}, 2);
    const BotPlanner::Offer offer = OfferOf({{3, 1, 1, 1, 1, 1}, {2, 2}});
    for (const int goalLeft : {100, 11}) {
        const BotPlanner::Drop drop = BotLoser::BestDrop(board, near, offer, goalLeft);
        EXPECT_EQ(drop.stack, 1) << "goal left " << goalLeft;
        EXPECT_EQ(drop.cell, 0) << "goal left " << goalLeft;
    }
}

TEST(BotLoserTest, AClearingThatReachesTheGoalIsNeverChosen) {
    // Cell 0 touches cell 1 as above; cell 2 touches nothing. The offered
    // stack clears eleven on cell 0 and nothing on cell 2.
    const BotNeighbours near = {{1}, {0}, {}};
    BotBoard board = EmptyBoard(3);
    board.Place(1, {4, 1, 1, 1, 1, 1, 1}, 1);
    const BotPlanner::Offer offer = OfferOf({{3, 1, 1, 1, 1, 1}});
    for (const int goalLeft : {11, 5})
        EXPECT_EQ(BotLoser::BestDrop(board, near, offer, goalLeft).cell, 2) << goalLeft;
}

}  // namespace
