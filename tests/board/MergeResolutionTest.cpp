/// @file MergeResolutionTest.cpp
/// Merges on the real board, started the way a drop starts them: the single
/// check around the dropped stack, the full passes, clearings and the goal.
#include <cmath>
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "board/MovingTileAnimation.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "platform/engine/ui/Slider.h"

namespace {

using namespace fixture;
using scenes::Hex;

// Most tests here build a small position around the centre cell, start resolution and compare the
// colour lists that result. Place puts neighbours on the board, while Offer and Drop bring in the
// stack whose landing starts the single check; setting runCheckAllTilesHol asks for a full pass
// without a drop. Settle then runs its whole time limit, so an unwanted later move would show as
// well. Clearings are followed further, through the tile flights to the goal slider, and timings
// are read from the timed log.
constexpr Hex kLeft{-1, 0};

/// Real seconds a wait of `gameSeconds` lasts at `scale`: whole frames, the
/// last one reaching the end.
double WaitFrames(double gameSeconds, double scale) {
    // At scale 1 a wait of 0.055 s is 3.3 frames and so lasts 4; at scale 0.1 it is 33 frames, or
    // 0.55 s. The small subtraction keeps rounding noise in an exact quotient, such as 0.2 s being
    // 12 frames, from adding a frame.
    return std::ceil(gameSeconds / (kFrame * scale) - 1e-6) * kFrame;
}

class MergeResolution : public GameFixture {
protected:
    // Tests that loop over cases call StartLevel and ClearBoard again themselves, since each case
    // needs a fresh engine and an empty board.
    void SetUp() override {
        GameFixture::SetUp();
        StartLevel(1, 3);
        ClearBoard();
    }
    /// Real time at which the single check of the last drop moves tiles.
    double CheckTime() const { return dropTime() + 0.4 + 0.2; }
    // Reads the goal slider, so a count shows up here only after it has reached the goal.
    int ClearedCount() { return static_cast<int>(gm().slider->value()); }
};

// All lists run bottom to top, so the second run of a Runs value is the one on top and the one
// that can move.
struct DirectionCase {
    const char* name;
    std::vector<int> dropped, neighbour;
    std::vector<int> droppedAfter, neighbourAfter;
};

TEST_F(MergeResolution, SingleCheckChoosesWhoGivesByTheRunsOfBothStacks) {
    // In the first case RRR lands beside BBRR and takes RR, leaving five reds and BB. In the
    // second the roles swap: BBRR gives its RR to RRR. In the third GR takes RR from BRR and
    // becomes GRRR, leaving B.
    const std::vector<DirectionCase> cases = {
        {"dropped single-coloured receives the neighbour's top run", Run(R, 3), Runs(B, 2, R, 2),
         Run(R, 5), Run(B, 2)},
        {"dropped two-coloured gives its top run to a single-coloured neighbour", Runs(B, 2, R, 2),
         Run(R, 3), Run(B, 2), Run(R, 5)},
        {"two two-coloured stacks: the dropped one receives", Runs(G, 1, R, 1), Runs(B, 1, R, 2),
         Runs(G, 1, R, 3), Run(B, 1)},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(1, 3);
        ClearBoard();
        TilesHolder* neighbour = Place(kRight, c.neighbour);
        TilesHolder* dropped = Offer(c.dropped);
        Drop(dropped, kCentre);

        AdvanceTo(CheckTime() - 2 * kFrame);
        EXPECT_EQ(Colours(*dropped), c.dropped) << "nothing moves before 0.4 s + 0.2 s";
        // One frame after the check the lists already hold the final colours, although the tiles
        // themselves jump over one by one.
        AdvanceTo(CheckTime() + kFrame);
        EXPECT_EQ(Colours(*dropped), c.droppedAfter);
        EXPECT_EQ(Colours(*neighbour), c.neighbourAfter);

        // No matching colours are left side by side, so the extra time must change nothing.
        Settle(3);
        EXPECT_EQ(Colours(*dropped), c.droppedAfter);
        EXPECT_EQ(Colours(*neighbour), c.neighbourAfter);
        EXPECT_EQ(neighbour->colorId, c.neighbourAfter.front()) << "colour id is the bottom tile";
        // The tiles that jumped stand on their receiver, one slot each.
        for (TilesHolder* stack : {dropped, neighbour}) {
            for (int k = 0; k < stack->GetListSize(); ++k) {
                Tile* tile = stack->tiles[static_cast<size_t>(k)].get();
                EXPECT_EQ(tile->transform().parent(), &stack->transform());
                EXPECT_NEAR(tile->transform().localPosition().y, 0.25f * static_cast<float>(k),
                            1e-4f);
            }
            // The spawn point marks the next free slot: five tiles put it at 1.25.
            EXPECT_NEAR(stack->spawnPoint->transform().localPosition().y,
                        0.25f * static_cast<float>(stack->GetListSize()), 1e-4f);
        }
        EXPECT_TRUE(gm().TileControlEnabled) << "dragging comes back when resolution rests";
    }
}

// Red lands between BR and GR. It takes one red from the right to become RR, then the later pass
// moves both reds onto GR.
TEST_F(MergeResolution, SingleCheckMakesOneThrowAndTheFollowingPassesHandleTheSecondNeighbour) {
    TilesHolder* first = Place(kRight, Runs(B, 1, R, 1));
    TilesHolder* second = Place(kLeft, Runs(G, 1, R, 1));
    TilesHolder* dropped = Offer(Run(R, 1));
    Drop(dropped, kCentre);

    AdvanceTo(CheckTime() + 0.2);
    EXPECT_EQ(Colours(*dropped), Run(R, 2)) << "the first neighbour in query order gives";
    EXPECT_EQ(Colours(*first), Run(B, 1));
    EXPECT_EQ(Colours(*second), Runs(G, 1, R, 1)) << "the check handles one neighbour only";
    EXPECT_EQ(log_.Count(TilesHolderChecker::kCheckFinishedLog), 1);

    // The pass visits the two-tile stacks in creation order: the second
    // neighbour receives the dropped stack's run, which empties it.
    engine::Ref<TilesHolder> droppedRef(dropped);
    Settle(4);
    // One red of its own plus the two from the dropped stack.
    EXPECT_EQ(Colours(*second), Runs(G, 1, R, 3));
    // The Ref turns false once the stack is destroyed; the raw pointer must not be used from here
    // on.
    EXPECT_FALSE(droppedRef);
    EXPECT_TRUE(Cell(kCentre)->CompareTag(kGroundTileTag));
}

// The middle stack has a red top that both outer stacks could take, and leftPlacedFirst decides
// which of the outer two is older.
struct PassOrderCase {
    const char* name;
    std::vector<int> left, middle, right;
    bool leftPlacedFirst;
    std::vector<int> leftAfter, middleAfter, rightAfter;
};

TEST_F(MergeResolution, FullPassVisitsTheSmallestStackFirstAndEqualSizesInCreationOrder) {
    // In the first case the sizes are 1, 2 and 4: the single red takes the middle's red, and the
    // right stack then finds no red beside it. In the other two the outer stacks have two tiles
    // each and the middle three, so the older outer stack gets the red.
    const std::vector<PassOrderCase> cases = {
        {"the one-tile stack receives before the four-tile stack", Run(R, 1), Runs(B, 1, R, 1),
         Runs(G, 3, R, 1), true, Run(R, 2), Run(B, 1), Runs(G, 3, R, 1)},
        {"equal sizes: the older stack receives", Runs(G, 1, R, 1), Runs(B, 2, R, 1),
         Runs(P, 1, R, 1), true, Runs(G, 1, R, 2), Run(B, 2), Runs(P, 1, R, 1)},
        {"equal sizes, other creation order", Runs(G, 1, R, 1), Runs(B, 2, R, 1), Runs(P, 1, R, 1),
         false, Runs(G, 1, R, 1), Run(B, 2), Runs(P, 1, R, 2)},
    };
    for (const PassOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(1, 3);
        ClearBoard();
        TilesHolder* left = nullptr;
        TilesHolder* right = nullptr;
        if (c.leftPlacedFirst) {
            left = Place(kLeft, c.left);
            right = Place(kRight, c.right);
        } else {
            right = Place(kRight, c.right);
            left = Place(kLeft, c.left);
        }
        // The outer cells do not touch each other, so the middle stack is the only one that either
        // can take from.
        TilesHolder* middle = Place(kCentre, c.middle);
        Frames(1);
        checker().runCheckAllTilesHol = true;  // as a clearing's follow-up asks
        Settle(3);
        EXPECT_EQ(Colours(*left), c.leftAfter);
        EXPECT_EQ(Colours(*middle), c.middleAfter);
        EXPECT_EQ(Colours(*right), c.rightAfter);
    }
}

// sameColour is the size of the red run after the throw: the tiles that stay when clears is false,
// and the count sent to the goal when it is true.
struct ClearCase {
    const char* name;
    std::vector<int> dropped, neighbour;
    int sameColour;
    bool clears;
};

TEST_F(MergeResolution, StackClearsWholeFromTenTilesOfItsColourAndCountsEveryTile) {
    // The totals are 5 + 4 = 9, 6 + 4 = 10 and 6 + 6 = 12. The last shows that the whole run goes,
    // not just ten tiles of it.
    const std::vector<ClearCase> cases = {
        {"nine tiles stay", Run(R, 5), Runs(B, 1, R, 4), 9, false},
        {"ten tiles clear", Run(R, 6), Runs(B, 1, R, 4), 10, true},
        {"twelve tiles clear whole and count twelve", Run(R, 6), Runs(B, 1, R, 6), 12, true},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(1, 3);
        ClearBoard();
        Place(kRight, c.neighbour);
        TilesHolder* dropped = Offer(c.dropped);
        // Taken before the drop because a clearing destroys the stack, and only the Ref can then
        // tell.
        engine::Ref<TilesHolder> ref(dropped);
        Drop(dropped, kCentre);
        Settle(8);
        if (!c.clears) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(Colours(*dropped), Run(R, c.sameColour));
            EXPECT_FALSE(log_.Contains(TilesHolder::kReceivedRunLog));
            EXPECT_EQ(ClearedCount(), 0);
            continue;
        }
        EXPECT_FALSE(ref) << "a stack of one colour goes as a whole";
        EXPECT_TRUE(log_.Contains(TilesHolder::kReceivedRunLog));
        EXPECT_TRUE(Cell(kCentre)->CompareTag(kGroundTileTag));
        EXPECT_EQ(Cell(kCentre)->GetComponent<GroundTile>()->meshRenderer->material,
                  gm().groundMat);
        const auto& flights = MovingTileAnimation::instance->flights();
        ASSERT_EQ(flights.size(), 1u);
        EXPECT_EQ(flights[0].id, R);
        EXPECT_EQ(flights[0].tileCount, c.sameColour);
        EXPECT_EQ(ClearedCount(), c.sameColour);
        ASSERT_FALSE(analytics().records().empty());
        EXPECT_EQ(analytics().records().back().name, "stack_complete");
        EXPECT_EQ(analytics().records().back().Param("stack_no"), "1");
    }
}

// GGRRR takes seven reds from the right and becomes GG with ten reds on top. The reds clear and
// the two greens stay on the cell.
TEST_F(MergeResolution, PartialClearKeepsTheLowerRunAndTheStackTakesNoTilesWhileClearing) {
    TilesHolder* giver = Place(kRight, Runs(B, 1, R, 7));
    // A green neighbour matches the two greens left behind, so any pass that wrongly used the
    // clearing stack would change one of the two lists.
    TilesHolder* waiting = Place(kLeft, Run(G, 1));
    TilesHolder* dropped = Offer(Runs(G, 2, R, 3));
    engine::Ref<TilesHolder> ref(dropped);
    Drop(dropped, kCentre);

    // The throw makes 2 green + 10 red; the pass that follows clears the reds.
    while (!log_.Contains(TilesHolderChecker::kPassFinishedLog) && Now() < dropTime() + 3)
        Frames(1);
    EXPECT_EQ(Colours(*dropped), Run(G, 2)) << "the top run leaves the list at once";
    EXPECT_TRUE(dropped->isMerging);
    EXPECT_EQ(Colours(*giver), Run(B, 1));

    Advance(0.9);  // every red tile has shrunk
    ASSERT_TRUE(ref);
    ASSERT_FALSE(MovingTileAnimation::instance->flights().empty());
    EXPECT_EQ(MovingTileAnimation::instance->flights().back().tileCount, 10)
        << "the flight carries the clearing's own count to the goal";
    // The shrunken reds must be gone as children too, not just from the list.
    EXPECT_EQ(dropped->transform().childCount(), 2 + 2) << "two tiles plus spawn point and marker";
    EXPECT_TRUE(dropped->isMerging) << "out of play for 1 s after the shrink";
    EXPECT_TRUE(Cell(kCentre)->CompareTag(engine::kUntagged)) << "it stays on its cell";
    EXPECT_NE(dropped->gameObject().GetComponent<engine::Collider>(), nullptr);

    Advance(1.2);
    EXPECT_FALSE(dropped->isMerging);
    Settle(6);
    EXPECT_EQ(Colours(*dropped), Run(G, 2)) << "no pass gave tiles to the clearing stack";
    EXPECT_EQ(Colours(*waiting), Run(G, 1));
    EXPECT_EQ(ClearedCount(), 10);
}

// The two stacks stand apart and share no colour, so nothing is thrown and both clear on their
// own: ten reds, and twelve blues from above one green.
TEST_F(MergeResolution, TwoClearingsInOnePassEachCountTheirOwnTiles) {
    Place(Hex{-1, 0}, Run(R, 10));
    Place(Hex{1, 0}, Runs(G, 1, B, 12));
    Frames(1);
    checker().runCheckAllTilesHol = true;
    Settle(8);
    const auto& flights = MovingTileAnimation::instance->flights();
    ASSERT_EQ(flights.size(), 2u);
    // Checks the sum, 10 + 12, so the order of the two flights does not matter.
    EXPECT_EQ(flights[0].tileCount + flights[1].tileCount, 22);
    EXPECT_EQ(ClearedCount(), 22);
}

TEST_F(MergeResolution, DonorThatGivesItsLastTileFreesItsCellAndGoesASecondLater) {
    TilesHolder* donor = Place(kRight, Run(R, 1));
    engine::Ref<TilesHolder> ref(donor);
    Drop(Offer(Run(R, 2)), kCentre);
    AdvanceTo(CheckTime() + 0.1);
    ASSERT_TRUE(ref);
    // The emptied donor is switched off at once and its cell is free for a new drop, while the
    // object itself lives on for a while.
    EXPECT_FALSE(donor->gameObject().activeSelf());
    EXPECT_FALSE(donor->enabled());
    EXPECT_TRUE(Cell(kRight)->CompareTag(kGroundTileTag));
    EXPECT_EQ(Cell(kRight)->GetComponent<GroundTile>()->meshRenderer->material, gm().groundMat);
    // Brings the time since the check to about 0.95 s, just short of the second; the next 0.2 s
    // carries it past.
    Advance(0.85);
    EXPECT_TRUE(ref);
    Advance(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(MergeResolution, DropWithoutMatchEndsInTheOutOfSpaceTestAfterTwoTenthsOfASecond) {
    Place(kRight, Run(B, 2));
    Drop(Offer(Run(R, 2)), kCentre);
    AdvanceTo(CheckTime() + kFrame);
    // This log line stands in for the out-of-space test, and its real time shows when that test
    // ran.
    EXPECT_NEAR(timed_.RealTimeOf("Is Tutorial = False"), CheckTime(), 2 * kFrame);
    EXPECT_TRUE(gm().TileControlEnabled);
}

// Timings: game-time waits stretch with the time scale, real-time delays do not.
TEST_F(MergeResolution, WaitsFollowGameTimeAndDelaysFollowRealTimeAtEveryTimeScale) {
    for (float scale : {1.0f, 0.1f}) {
        SCOPED_TRACE(scale);
        StartLevel(1, 3);
        ClearBoard();
        checker().speed = 0.05f;  // below the clearing's own 1 s follow-up
        // Set only after ClearBoard, so that the board is prepared at normal speed.
        engine::Time::SetTimeScale(scale);
        // RealTimeOf returns the first match, so lines from loading and clearing the board have to
        // go first.
        timed_.Clear();
        TilesHolder* giver = Place(kRight, Runs(B, 1, R, 4));
        TilesHolder* dropped = Offer(Run(R, 6));
        Drop(dropped, kCentre);
        const double tolerance = 2 * kFrame;
        const double tileGap = WaitFrames(0.055, scale);

        // The 0.4 s of the drop stays the same at both scales, while the 0.2 s wait grows to 2 s
        // at scale 0.1.
        const double checkAt = dropTime() + 0.4 + WaitFrames(0.2, scale);
        AdvanceTo(checkAt - tolerance);
        EXPECT_EQ(dropped->GetListSize(), 6);
        AdvanceTo(checkAt + kFrame / 2);
        // The list takes all four reds at once; only their parents change one at a time, which is
        // what jumped() counts.
        EXPECT_EQ(dropped->GetListSize(), 10);

        // One tile leaves every 0.055 s of game time.
        auto jumped = [&] {
            int n = 0;
            for (const auto& t : dropped->tiles)
                n += t->transform().parent() == &dropped->transform();
            // Takes away the six tiles the stack already had.
            return n - 6;
        };
        // The first tile leaves with the check itself, without waiting for a gap, so the fourth
        // leaves after three gaps.
        EXPECT_EQ(jumped(), 1);
        AdvanceTo(checkAt + tileGap - 1.5 * kFrame);
        EXPECT_EQ(jumped(), 1);
        AdvanceTo(checkAt + tileGap + kFrame / 2);
        EXPECT_EQ(jumped(), 2);
        AdvanceTo(checkAt + 3 * tileGap + kFrame / 2);
        EXPECT_EQ(jumped(), 4);

        // Gives 6 s at normal speed and 24 s at a tenth, enough for the stretched waits.
        Settle(4 + 2 / scale);
        const double checkEnd = timed_.RealTimeOf(TilesHolderChecker::kCheckFinishedLog);
        // Four gaps for four tiles: the check also waits one gap after the last tile before it
        // finishes.
        EXPECT_NEAR(checkEnd, checkAt + 4 * tileGap, tolerance);
        const double clearingPass = timed_.RealTimeOf(TilesHolderChecker::kPassFinishedLog);
        EXPECT_NEAR(clearingPass, checkEnd + 0.3 + kFrame, tolerance) << "0.3 s of real time";
        // Searching from one frame later skips the clearing pass's own line. The 0.05 s wait is 3
        // frames at scale 1 and 30 at scale 0.1.
        EXPECT_NEAR(timed_.RealTimeOf(TilesHolderChecker::kPassFinishedLog, clearingPass + kFrame),
                    clearingPass + WaitFrames(0.05, scale) + kFrame, tolerance)
            << "the resolver's speed is game time";
        // Starting at 0.9 s passes over the speed follow-up, which comes at about 0.5 s even at
        // the slow scale.
        EXPECT_NEAR(timed_.RealTimeOf(TilesHolderChecker::kPassFinishedLog, clearingPass + 0.9),
                    clearingPass + 1.0 + kFrame, tolerance)
            << "every clearing asks for a pass 1 s of real time later";
        EXPECT_EQ(Colours(*giver), Run(B, 1));

        const double failAt = Now();
        gm().Retry(false);
        Advance(1.5);
        // At scale 0.1 the 1.5 s hold only 0.15 s of game time, so a delay counted in game time
        // would not have written the line yet and the lookup would give -1.
        EXPECT_NEAR(timed_.RealTimeOf("Retry"), failAt + 1.0, tolerance);
        engine::Time::SetTimeScale(1);
    }
}

}  // namespace
