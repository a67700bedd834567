/// @file SwipeTest.cpp
/// The swipe mode: moving a board stack to a free cell, swapping two, the
/// preview while held, and the moves that use nothing.
#include "board/DragToRotate.h"
#include "powerups/PowerUpsFixture.h"

namespace {

using fixture::B;
using fixture::R;
using fixture::Y;
using scenes::Hex;

class Swipe : public fixture::PowerUpsFixture {
protected:
    // Turns the mode on through the real button. The extra frame passes before a test looks for
    // the swipe component on a stack or presses one.
    void StartSwipe() {
        Tap("SwipeButton");
        ASSERT_TRUE(PowerUps::isUseSwipe);
        Frames(1);
    }
    // The component that turns the board by dragging; it must be off while a stack is held and on
    // again afterwards.
    DragToRotate* Rotation() { return gm().tileBase->GetComponent<DragToRotate>(); }
};

TEST_F(Swipe, MoveToAFreeCellFreesTheOldOneAndChecksTheMovedStackAfterItSettles) {
    PlayLevel(7);
    // The target is two cells from the start and next to the third cell, so the stacks meet only
    // through the move. The red on top of {B, R} can then pass to {R, R}, giving 3 tiles and
    // leaving {B}.
    const std::vector<Hex> cells = CellsLike({{0, 0}, {2, 0}, {3, 0}});
    const Hex from = cells[0], to = cells[1], beside = cells[2];
    TilesHolder* moved = Place(from, {R, R});
    TilesHolder* neighbour = Place(beside, {B, R});
    StartSwipe();
    // Both stacks get the component, not just the one that will be moved.
    EXPECT_TRUE(SwipeOf(moved) && SwipeOf(neighbour));
    // Entering the mode spends nothing; the count drops only when the stack is released on a new
    // cell.
    EXPECT_EQ(Stored("Swipe"), 1);
    EXPECT_TRUE(Shown("SwipeModePanel"));
    EXPECT_FALSE(Offered(0)->gameObject().activeSelf());
    EXPECT_TRUE(Shown("SwipeHandSign"));
    EXPECT_EQ(Stored("SwipeHandPref"), 1);

    HoldOver(moved, to);
    EXPECT_FALSE(Shown("SwipeHandSign"));
    EXPECT_FALSE(Rotation()->enabled()) << "the board holds still under a held stack";
    EXPECT_EQ(CellMaterial(to), gm().selectedGroundMat);
    // Leaving the board must clear both the highlight and the target, or a release out here would
    // still move the stack.
    MovePointer({5, 1500});  // off the board
    Frames(1);
    EXPECT_EQ(CellMaterial(to), gm().groundMat);
    EXPECT_FALSE(SwipeOf(moved)->targetPos);
    MoveHeldOver(moved, to);
    ASSERT_EQ(SwipeOf(moved)->targetPos, Cell(to));

    // Forgets the earlier sounds, so the count below covers the release alone.
    engine::Audio::fallback().Clear();
    ReleasePointer();
    // The start of the timing checks further down.
    const double release = Now();
    EXPECT_TRUE(Rotation()->enabled());
    EXPECT_FALSE(PowerUps::isUseSwipe);
    EXPECT_EQ(Stored("Swipe"), 0);
    EXPECT_EQ(Badge(PowerUps::kSwipe), "+");
    EXPECT_EQ(engine::Audio::fallback().CountPlayed("TilePlace"), 1);
    EXPECT_EQ(moved->groundTile, Cell(to));
    EXPECT_EQ(moved->gameObject().parent(), Cell(to));
    EXPECT_EQ(moved->gameObject().layer(), kPlacedStackLayer);
    // The tag says which cells are free: the new cell loses it and the old one gets it back.
    EXPECT_TRUE(Cell(to)->CompareTag(engine::kUntagged));
    EXPECT_TRUE(Cell(from)->CompareTag(kGroundTileTag));
    EXPECT_EQ(CellMaterial(to), gm().groundMat);
    EXPECT_TRUE(Shown("PowerUps"));
    EXPECT_TRUE(Offered(0)->gameObject().activeSelf());
    Frames(1);
    // A stack that was not moved loses its component a frame after the release; the moved one is
    // looked at only later, once it has settled.
    EXPECT_FALSE(SwipeOf(neighbour));

    // Settled after 0.25 s; the check starts 0.4 s after the release and
    // passes tiles 0.2 s after that.
    while (Now() < release + 0.58) {
        Frames(1);
        // Looks at each frame up to 0.58 s, just short of 0.4 + 0.2 = 0.6 s, so a tile passed too
        // early is caught when it happens.
        ASSERT_EQ(moved->GetListSize(), 2) << Now() - release;
    }
    EXPECT_TRUE(Near(moved->transform().position(), RestingOn(to)));
    // Goes past 0.6 s, when the neighbour's single red tile has moved over.
    Advance(0.1);
    EXPECT_EQ(moved->GetListSize(), 3);
    EXPECT_EQ(fixture::PowerUpsFixture::Colours(*neighbour), std::vector<int>{B});
    Advance(0.5);
    EXPECT_FALSE(SwipeOf(moved));
}

TEST_F(Swipe, SwapPreviewsWhileHeldAndLeavesBothStacksOnTheirNewCells) {
    PlayLevel(7);
    // The second and third cells touch, as do the first and fourth. After the swap each stack
    // therefore stands beside a matching colour: red by red, yellow by yellow. The last cell is
    // free and touches none of the others.
    const std::vector<Hex> cells = CellsLike({{0, 0}, {2, 0}, {3, 0}, {-1, 0}, {0, 2}});
    const Hex from = cells[0], other = cells[1], besideOther = cells[2], besideFrom = cells[3],
              freeCell = cells[4];
    TilesHolder* moved = Place(from, {R, R});
    TilesHolder* swapped = Place(other, {Y});
    TilesHolder* nearOther = Place(besideOther, {B, R});
    TilesHolder* nearFrom = Place(besideFrom, {Y});
    StartSwipe();

    HoldOver(moved, other);
    // While held, the other stack is only shown on the start cell, see-through; its ground tile
    // and parent are checked after the release.
    EXPECT_TRUE(Transparent(*swapped));
    EXPECT_TRUE(Near(swapped->transform().position(), RestingOn(from)));
    // Moving on to a free cell puts the previewed stack back.
    MoveHeldOver(moved, freeCell);
    EXPECT_FALSE(Transparent(*swapped));
    EXPECT_TRUE(Near(swapped->transform().position(), RestingOn(other)));
    EXPECT_EQ(CellMaterial(freeCell), gm().selectedGroundMat);
    // Goes back over the occupied cell, so the release comes from a preview that was undone once
    // and made again.
    MoveHeldOver(moved, other);
    EXPECT_EQ(CellMaterial(freeCell), gm().groundMat);
    ASSERT_TRUE(Transparent(*swapped));

    ReleasePointer();
    const double release = Now();
    EXPECT_EQ(Stored("Swipe"), 0);
    EXPECT_EQ(moved->groundTile, Cell(other));
    EXPECT_EQ(moved->gameObject().parent(), Cell(other));
    EXPECT_EQ(swapped->groundTile, Cell(from));
    EXPECT_EQ(swapped->gameObject().parent(), Cell(from));
    EXPECT_TRUE(Near(swapped->transform().position(), RestingOn(from)));
    // The preview look must go as soon as the swap is real.
    EXPECT_FALSE(Transparent(*swapped));
    EXPECT_TRUE(Cell(from)->CompareTag(engine::kUntagged));
    EXPECT_TRUE(Cell(other)->CompareTag(engine::kUntagged));

    // Only the moved stack is checked: the stack swapped next to a matching
    // neighbour waits for a later pass.
    AdvanceTo(release + 0.7);
    // At 0.7 s the moved stack has taken one red tile, 2 + 1 = 3, while the two yellow stacks
    // still hold one tile each.
    EXPECT_EQ(moved->GetListSize(), 3);
    EXPECT_EQ(nearOther->GetListSize(), 1);
    EXPECT_EQ(swapped->GetListSize(), 1);
    EXPECT_EQ(nearFrom->GetListSize(), 1);
}

TEST_F(Swipe, ReleasingNowhereOrOnItsOwnCellOrCancellingUsesNothing) {
    PlayLevel(7);
    const std::vector<Hex> cells = CellsLike({{0, 0}, {2, 0}});
    TilesHolder* stack = Place(cells[0], {R});
    StartSwipe();
    Tap("SwipeModePanelCancel");
    Frames(1);
    EXPECT_FALSE(PowerUps::isUseSwipe);
    EXPECT_FALSE(SwipeOf(stack));
    EXPECT_EQ(Stored("Swipe"), 1);

    // Works a second time because the cancel left the count at 1.
    StartSwipe();
    PressOn(stack);
    MovePointer({5, 1500});
    ReleasePointer();
    // Gives the stack time to get back to its cell before it is picked up again.
    Advance(0.4);
    EXPECT_TRUE(Near(stack->transform().position(), RestingOn(cells[0])));
    HoldOver(stack, cells[0]);
    ReleasePointer();
    Advance(0.4);
    EXPECT_TRUE(Near(stack->transform().position(), RestingOn(cells[0])));
    // Unlike the cancel, a release that moves nothing keeps the mode on, so the player can try
    // again.
    EXPECT_TRUE(PowerUps::isUseSwipe);
    EXPECT_TRUE(SwipeOf(stack));
    EXPECT_EQ(stack->groundTile, Cell(cells[0]));
    EXPECT_TRUE(Cell(cells[0])->CompareTag(engine::kUntagged));
    EXPECT_EQ(Stored("Swipe"), 1);
}

TEST_F(Swipe, AFailWhileAStackIsHeldPutsEverythingBack) {
    PlayLevel(7);
    const std::vector<Hex> cells = CellsLike({{0, 0}, {2, 0}});
    TilesHolder* stack = Place(cells[0], {R});
    StartSwipe();
    HoldOver(stack, cells[1]);
    ASSERT_EQ(CellMaterial(cells[1]), gm().selectedGroundMat);
    // Sets the flag directly instead of playing to a loss; two frames are enough for the mode to
    // notice and clean up.
    gm().fail = true;
    Frames(2);
    EXPECT_FALSE(PowerUps::isUseSwipe);
    EXPECT_FALSE(SwipeOf(stack));
    EXPECT_EQ(CellMaterial(cells[1]), gm().groundMat);
    EXPECT_TRUE(Rotation()->enabled());
    // The pointer is still down when the mode ends, so this late release must neither place the
    // stack nor spend the swipe.
    ReleasePointer();
    Advance(0.4);
    EXPECT_TRUE(Near(stack->transform().position(), RestingOn(cells[0])));
    EXPECT_EQ(stack->groundTile, Cell(cells[0]));
    EXPECT_EQ(Stored("Swipe"), 1);
}

}  // namespace
