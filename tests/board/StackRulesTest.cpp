/// @file StackRulesTest.cpp
/// The stack rules on plain colour lists, as the bot's board plays them and
/// the components do: the cases where a plausible shortcut would differ.
#include <gtest/gtest.h>

#include <vector>

#include "board/StackRules.h"

namespace {

using Stack = std::vector<int>;
// Checks the stack rules as free functions on plain vectors of colour numbers, with no scene or
// frames involved. The last element is the top of a stack, so {B, B, R} shows R. The tests move
// from reading one stack, through choosing a giver and handing tiles over, to counting a clearing
// and ordering the stacks of a pass.
constexpr int Y = 0, B = 1, R = 3;

TEST(StackRules, TopAndSingleColourReadTheTopAndBottomTiles) {
    EXPECT_EQ(stackrules::TopColour(Stack{}), stackrules::kNoColour);
    EXPECT_EQ(stackrules::TopColour(Stack{B, B, R}), R);
    EXPECT_FALSE(stackrules::SingleColoured(Stack{}));
    EXPECT_TRUE(stackrules::SingleColoured(Stack{R, R}));
    EXPECT_FALSE(stackrules::SingleColoured(Stack{B, R}));
    // Both tops are kNoColour here, so comparing the colours alone would wrongly report a match.
    EXPECT_FALSE(stackrules::TopsMatch(Stack{}, Stack{}));
    EXPECT_TRUE(stackrules::TopsMatch(Stack{B, R}, Stack{R}));
}

TEST(StackRules, SingleCheckGiverFollowsTheRunsOfBothStacks) {
    using stackrules::Giver;
    // Only the pair (false, true) makes the dropped stack give; both ties go to the neighbour.
    EXPECT_EQ(stackrules::SingleCheckGiver(true, true), Giver::Neighbour);
    EXPECT_EQ(stackrules::SingleCheckGiver(true, false), Giver::Neighbour);
    EXPECT_EQ(stackrules::SingleCheckGiver(false, true), Giver::Dropped);
    EXPECT_EQ(stackrules::SingleCheckGiver(false, false), Giver::Neighbour);
}

TEST(StackRules, GiveHandsOverEveryTileOfTheReceiversTopColourTopFirst) {
    struct Case {
        const char* name;
        Stack giver, receiver, giverAfter, receiverAfter;
    };
    // In the second case both reds leave {R, B, R}, including the one under the blue, so the giver
    // keeps {B} and the receiver grows from 1 to 3.
    const std::vector<Case> cases = {
        {"the top run goes", {B, B, R, R}, {Y, R}, {B, B}, {Y, R, R, R}},
        {"the walk does not stop at another colour", {R, B, R}, {R}, {B}, {R, R, R}},
        {"nothing matches, nothing moves", {B, Y}, {R}, {B, Y}, {R}},
        {"an empty receiver takes nothing", {R}, {}, {R}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Give changes both stacks in place, so it works on copies and the case keeps its starting
        // sizes.
        Stack giver = c.giver, receiver = c.receiver;
        int heard = 0;
        stackrules::Give(giver, receiver, stackrules::ColourId{}, [&](int) { ++heard; });
        EXPECT_EQ(giver, c.giverAfter);
        EXPECT_EQ(receiver, c.receiverAfter);
        // The callback runs once per tile moved: a receiver going from 2 tiles to 4 is heard
        // twice.
        EXPECT_EQ(heard, static_cast<int>(c.receiverAfter.size() - c.receiver.size()));
    }
}

TEST(StackRules, ClearingCountsTheTopColourFromTenTilesOn) {
    struct Case {
        const char* name;
        Stack stack;
        int count;
        bool whole, clears;
    };
    // Nine and ten sit on either side of the limit.
    const Stack nine(9, R), ten(10, R), twelve(12, R);
    Stack topRunOfTen(10, R);
    // Inserting at the front puts the blues at the bottom: 12 tiles in all, of which only the top
    // 10 count.
    topRunOfTen.insert(topRunOfTen.begin(), {B, B});
    // The first and last cases both hold nine reds but count differently. Nine tiles are too few
    // to be examined, giving 0, while the mixed stack has ten, so its reds are counted past the
    // blue, 4 + 5 = 9, and still fall short.
    const std::vector<Case> cases = {
        {"nine of one colour is not looked at", nine, 0, false, false},
        {"ten of one colour clears whole", ten, 10, true, true},
        {"twelve of one colour clears all twelve", twelve, 12, true, true},
        {"a top run of ten over another run clears the run only", topRunOfTen, 10, false, true},
        {"nine reds and a blue do not clear", {R, R, R, R, R, B, R, R, R, R}, 9, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const stackrules::Clearing clearing = stackrules::ClearableCount(c.stack);
        EXPECT_EQ(clearing.count, c.count);
        EXPECT_EQ(clearing.wholeStack, c.whole);
        EXPECT_EQ(clearing.clears(), c.clears);
    }
}

TEST(StackRules, PassOrderVisitsFewestTilesFirstAndKeepsTheOrderOfEqualSizes) {
    const std::vector<Stack> stacks = {{R, R, R}, {B}, {Y, Y, Y}, {R}};
    // Indices are sorted, not stacks. Sizes 3, 1, 3, 1 put 1 and 3 first, then 0 and 2, each pair
    // in its starting order.
    std::vector<int> order = {0, 1, 2, 3};
    stackrules::PassOrder(order, [&](int a, int b) {
        return stackrules::VisitedBefore(stacks[static_cast<size_t>(a)].size(),
                                         stacks[static_cast<size_t>(b)].size());
    });
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
}

}  // namespace
