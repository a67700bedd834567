/// @file GroundTileTest.cpp
/// Cell locks, the ad sign, taps on locked cells, and the board queries.
#include <string>

#include "board/GameFixture.h"
#include "board/GroundTile.h"
#include "board/TouchHandler.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/WorldAnchor.h"
#include "support/Services.h"

namespace {

using namespace fixture;
using scenes::Hex;

// These tests drive cell locks and board queries in a running level, then compare the results with
// tags, stored keys, logs and sign objects. Each test calls StartLevel before anything else,
// because gm() and the pointer need a loaded scene. Locks are changed either directly on a
// GroundTile or by a pointer tap that goes through camera and input like a player's. Video answers
// are scripted before the tap that may ask for one.
class Cells : public GameFixture {
protected:
    // Projects a point 0.1 above the cell's origin to the screen and clicks there. Press and
    // release each get a frame of their own, so the game sees them as two separate events.
    void Tap(engine::GameObject* cell) {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(
            cell->transform().position() + engine::Vector3{0, 0.1f, 0});
        engine::Input::Current().InjectPointerDown({at.x, at.y});
        Frames(1);
        engine::Input::Current().InjectPointerUp({at.x, at.y});
        Frames(1);
    }
};

TEST_F(Cells, LockingRetagsTheCellStoresTheKeyAndShowsTheSignOutsideTheTutorial) {
    // Level 0 is the tutorial: the tag and the key must change there as well, and only the sign
    // stays hidden.
    for (int level : {1, 0}) {
        SCOPED_TRACE(level);
        StartLevel(level, 4);
        GroundTile* cell = gm().lockTile1.get();
        cell->LockTile();
        EXPECT_TRUE(cell->gameObject().CompareTag(cell->LockedTag));
        // The default of -1 tells a missing key from a stored 0, which matters for the check after
        // unlocking.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsLocked", -1), 1);
        EXPECT_EQ(cell->adCanvas->activeSelf(), level != 0);
        cell->UnlockTile();
        EXPECT_TRUE(cell->gameObject().CompareTag(kGroundTileTag));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsLocked", -1), 0);
        EXPECT_FALSE(cell->adCanvas->activeSelf());
        EXPECT_TRUE(log_.Contains(GroundTile::kLockedLog));
        EXPECT_TRUE(log_.Contains(GroundTile::kUnlockLog));
    }
}

TEST_F(Cells, ASignGetsItsPartsWhenFirstShownAndKeepsThem) {
    StartLevel(7, 4);
    engine::GameObject* plain = nullptr;
    // There is no break, so this ends on the last cell that is neither of the two lock tiles.
    for (const auto& cell : gm().Tiles)
        if (cell.get() != &gm().lockTile1->gameObject() &&
            cell.get() != &gm().lockTile2->gameObject())
            plain = cell.get();
    ASSERT_TRUE(plain);
    GroundTile* ground = plain->GetComponent<GroundTile>();
    ASSERT_TRUE(ground->adCanvas);
    // The reference is kept across lock, unlock and relock, so the later counts are read from the
    // same sign object.
    const engine::GameObject& sign = *ground->adCanvas;
    EXPECT_EQ(sign.name(), "AdSign " + plain->name());
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_FALSE(sign.GetComponent<engine::WorldAnchor>()) << "a sign never shown is bare";

    ground->LockTile();
    EXPECT_TRUE(sign.activeSelf());
    const auto* anchor = sign.GetComponent<engine::WorldAnchor>();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->target.get(), plain);
    const auto* group = sign.GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(sign.transform().childCount(), 2);

    ground->UnlockTile();
    EXPECT_FALSE(sign.activeSelf());
    ground->LockTile();
    EXPECT_EQ(sign.transform().childCount(), 2) << "its parts are put on once";
    EXPECT_EQ(sign.GetComponents<engine::WorldAnchor>().size(), 1u);
}

// Three cases: level 7 with input on asks, level 7 with input off does not, and level 0 does not
// even with input on.
TEST_F(Cells, TapOnALockedCellAsksForAVideoOnlyWhenInputIsOnAndOutsideTheTutorial) {
    struct Case {
        int level;
        bool touchActive;
        bool asks;
    };
    for (const Case c : {Case{7, true, true}, Case{7, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level, 4);
        OpenBoard();
        support::NoVideos();
        GroundTile* cell = gm().lockTile1.get();
        // The tutorial case locks its cell by hand; an unlocked cell would stay silent for the
        // wrong reason.
        if (c.level == 0) cell->LockTile();
        // This has to follow OpenBoard, which leaves touchActive true and would overwrite the
        // case's value.
        gm().touchActive = c.touchActive;
        // Drops the lines written while the level loaded, so a match can only come from the tap.
        log_.Clear();
        Tap(&cell->gameObject());
        EXPECT_EQ(log_.Contains(TouchHandler::kUnlockedLog), c.asks);
        // No rewarded video is ready, so the cell stays locked.
        EXPECT_TRUE(cell->locked());
        EXPECT_TRUE(cell->gameObject().CompareTag(cell->LockedTag));
    }
}

TEST_F(Cells, ALockedCellOpensOnlyAfterAVideoWatchedToTheEnd) {
    StartLevel(7, 4);
    OpenBoard();
    GroundTile* cell = gm().lockTile1.get();
    ASSERT_TRUE(cell->locked());
    support::ScriptVideos(support::VideoAnswer::ClosedEarly, 1);
    Tap(&cell->gameObject());
    Advance(1.5);
    EXPECT_TRUE(cell->locked()) << "closed before the reward";
    support::ScriptVideos(support::VideoAnswer::Completed, 1);
    Tap(&cell->gameObject());
    // Tap runs just two frames, so this looks at the cell before the video has ended.
    EXPECT_TRUE(cell->locked()) << "not while the video plays";
    Advance(1.5);
    EXPECT_FALSE(cell->locked());
    EXPECT_TRUE(cell->gameObject().CompareTag(kGroundTileTag));
}

TEST_F(Cells, BoardQueriesFindStandingStacksAndTheFirstPrePlacedCell) {
    StartLevel(1, 3);
    // The pre-placed stacks have not appeared yet right after loading; the 0.2 s below lets them
    // in.
    EXPECT_FALSE(gm().checkPoweruse());
    Advance(0.2);
    EXPECT_TRUE(gm().checkPoweruse());
    auto& found = gm().GetTileHolders();
    int occupied = 0;
    // Adds the flag as 0 or 1, giving the number of occupied cells to compare with the stacks
    // found.
    for (const auto& cell : gm().Tiles) occupied += cell->GetComponent<GroundTile>()->isOccupied;
    EXPECT_EQ(static_cast<int>(found.size()), occupied);
    EXPECT_TRUE(log_.ContainsFragment("Found child with tag 'TileHolder' in object: Cell "));
    engine::GameObject* first = gm().GettingRandomSpawnedTile();
    ASSERT_NE(first, nullptr);
    for (const auto& cell : gm().Tiles) {
        if (cell->GetComponent<GroundTile>()->isOccupied) {
            EXPECT_EQ(cell.get(), first) << "the first occupied cell in layout order";
            break;
        }
    }
}

}  // namespace
