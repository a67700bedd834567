/// @file OutOfSpaceTest.cpp
/// The level fails for lack of space when a check or pass ends with no free
/// cell: once, 1 s later, locked cells never counting as free.
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "board/MovingTileAnimation.h"

namespace {

using namespace fixture;
using scenes::Hex;

/// Neighbouring cells always get different colours: q − r modulo 3.
int GridColour(Hex h) {
    return ((h.q - h.r) % 3 + 3) % 3;
}

struct SpaceCase {
    const char* name;
    int level;
    bool clearingPending;
    bool fails;
};

class OutOfSpace : public GameFixture {
protected:
    /// Fills every free cell but the centre with one tile of its grid colour.
    void FillBoardButCentre(bool redNeighbour) {
        for (Hex h : Layout().cells) {
            if (h == Hex{0, 0}) continue;
            if (Cell(h)->GetComponent<GroundTile>()->locked()) continue;
            if (redNeighbour && h == Hex{1, 0})
                Place(h, Runs(B, 1, R, 4));
            else
                Place(h, Run(GridColour(h), 1));
        }
        Frames(1);
    }
};

TEST_F(OutOfSpace, FullBoardFailsOnceOneSecondLaterExceptInTheTutorial) {
    const std::vector<SpaceCase> cases = {
        {"level 7: both lockable cells locked, the last free cell filled", 7, false, true},
        {"a clearing that would free a cell is still in flight", 7, true, true},
        {"the tutorial never fails by lack of space", 0, false, false},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(c.level, 5);
        ClearBoard();
        log_.Clear();
        FillBoardButCentre(c.clearingPending);
        TilesHolder* last = Offer(c.clearingPending ? Run(R, 6) : Run(GridColour({0, 0}), 1));
        Drop(last, {0, 0});

        Advance(c.clearingPending ? 1.6 : 0.7);
        EXPECT_EQ(gm().fail, c.fails);
        EXPECT_FALSE(gm().retryPanel->activeSelf()) << "the panel waits 1 s of real time";
        Advance(1.1);
        EXPECT_EQ(gm().retryPanel->activeSelf(), c.fails);
        EXPECT_EQ(log_.Count("Retry"), c.fails ? 1 : 0);

        // Every further check on the same full board leaves the failure as it is.
        for (int pass = 0; pass < 3; ++pass) {
            checker().runCheckAllTilesHol = true;
            Advance(1.5);
        }
        EXPECT_EQ(log_.Count("Retry"), c.fails ? 1 : 0);
        int spaceFails = 0;
        for (const auto& r : analytics().records()) spaceFails += r.name == "level_fail_space";
        EXPECT_EQ(spaceFails, c.fails ? 1 : 0);
        if (c.fails) {
            EXPECT_EQ(gm().levelFailReason->text, " OUT OF SPACE");
        }
        if (c.clearingPending) {
            EXPECT_EQ(MovingTileAnimation::instance->flights().size(), 1u)
                << "the clearing still happened";
        }
    }
}

TEST_F(OutOfSpace, OpeningALockedCellMakesItFreeForTheNextTest) {
    StartLevel(7, 5);
    ClearBoard();
    FillBoardButCentre(false);
    Place({0, 0}, Run(GridColour({0, 0}), 1));
    gm().lockTile1->UnlockTile();
    checker().CheckEmptyGround();
    Advance(1.5);
    EXPECT_FALSE(gm().fail);
    EXPECT_TRUE(gm().lockTile1->gameObject().CompareTag(kGroundTileTag));
}

}  // namespace
