/// @file HammerTest.cpp
/// The hammer mode and TilesHolder::UseHammer, played through the pointer.
#include <algorithm>
#include <array>

#include "platform/engine/ui/Canvas.h"
#include "powerups/PowerUpsFixture.h"

namespace {

using fixture::B;
using fixture::R;
using fixture::Y;
using scenes::Hex;

// These tests place stacks on a level's board, enter the hammer mode by its button and strike
// through real pointer input. A strike takes effect in two stages: the mode, the stored count, the
// tile list and the cell change at once, while the tiles and the stack object disappear over the
// next second. Several tests work inside that second, when a hammered stack still exists but no
// longer counts. The remaining ones cover gestures that must not strike, cancelling, and the hand
// shown on the first use.
class Hammer : public fixture::PowerUpsFixture {
protected:
    void Strike(const TilesHolder& stack) { TapScreen(ScreenOfStack(stack)); }
};

TEST_F(Hammer, TappedStackShrinksBottomTileFirstItsCellIsFreedAtOnceAndItGoesAfterASecond) {
    PlayLevel(7);
    const std::vector<Hex> cells = CellsLike({{0, 0}, {3, 0}});
    TilesHolder* stack = Place(cells[0], {Y, B, Y, B, R});
    // A Ref turns false once its object is destroyed, so it can be tested after the stack has
    // gone, which a plain pointer cannot.
    const engine::Ref<TilesHolder> ref(stack);
    // A copy, because the strike empties the stack's own list while the tiles are still shrinking.
    const std::vector<engine::Ref<Tile>> tiles = stack->tiles;
    Tap("HammerButton");
    ASSERT_TRUE(PowerUps::isUseHammer);
    EXPECT_EQ(Stored("Hammer"), 1) << "nothing is used before the strike";

    // A free cell and empty space are no target: the mode and the count stay.
    TapScreen(ScreenOfCell(cells[1]));
    TapScreen({5, 1900});
    EXPECT_TRUE(PowerUps::isUseHammer);
    EXPECT_EQ(Stored("Hammer"), 1);
    EXPECT_EQ(stack->GetListSize(), 5);

    // Clears the earlier sounds, so the five counted below come from the strike, one for each
    // tile.
    engine::Audio::fallback().Clear();
    Strike(*stack);
    const double strike = Now();
    EXPECT_FALSE(PowerUps::isUseHammer);
    EXPECT_EQ(Stored("Hammer"), 0);
    EXPECT_EQ(Badge(PowerUps::kHammer), "+");
    EXPECT_TRUE(stack->hammered());
    // The list is empty before the tiles have gone, so the rest of the game already sees a stack
    // with nothing in it.
    EXPECT_TRUE(stack->tiles.empty());
    EXPECT_TRUE(Cell(cells[0])->CompareTag(kGroundTileTag));
    EXPECT_EQ(CellMaterial(cells[0]), gm().groundMat);
    EXPECT_EQ(engine::Audio::fallback().CountPlayed("TileDestroy"), 5);
    EXPECT_TRUE(Shown("PowerUps"));
    EXPECT_FALSE(Shown("HammerModePanel"));
    EXPECT_TRUE(Offered(0)->gameObject().activeSelf());

    // -1 marks an event not seen yet, and the loop stores only the first frame on which each one
    // is seen.
    std::array<double, 5> shrinks{-1, -1, -1, -1, -1}, gone{-1, -1, -1, -1, -1};
    double stackGone = -1;
    while (Now() < strike + 1.2) {
        Frames(1);
        for (size_t k = 0; k < tiles.size(); ++k) {
            // The Ref is tested before its transform is read, since tiles vanish one by one during
            // this loop.
            if (shrinks[k] < 0 && tiles[k] && tiles[k]->transform().localScale().x < 1)
                shrinks[k] = Now();
            if (gone[k] < 0 && !tiles[k]) gone[k] = Now();
        }
        if (stackGone < 0 && !ref) stackGone = Now();
    }
    // About 0.042 s, less than the 0.05 s between tiles, so a tile that shrank together with the
    // one before it would fail.
    constexpr double kFrames = 2.5 / 60;
    for (size_t k = 0; k < tiles.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(shrinks[k] - strike, 0.05 * static_cast<double>(k), kFrames);
        // Each tile lasts 0.25 s from its own start: the fifth, k = 4, starts at 0.20 s and is
        // gone at 0.45 s.
        EXPECT_NEAR(gone[k] - strike, 0.05 * static_cast<double>(k) + 0.25, kFrames);
    }
    EXPECT_NEAR(stackGone - strike, 1.0, kFrames);
}

TEST_F(Hammer, AHammeredStackIsOutOfPlayAndItsCellTakesADropAtOnce) {
    PlayLevel(7);
    const std::vector<Hex> cells = CellsLike({{0, 0}, {1, 0}});
    TilesHolder* stack = Place(cells[0], {Y, Y});
    TilesHolder* neighbour = Place(cells[1], {Y});
    // The neighbour's colliders are checked after a frame, both here and after the strike.
    Frames(1);
    ASSERT_EQ(neighbour->colliders.size(), 1u);
    Tap("HammerButton");
    Strike(*stack);
    ASSERT_TRUE(stack->hammered());
    Frames(1);
    EXPECT_TRUE(neighbour->colliders.empty()) << "no longer anybody's neighbour";
    // With the list emptied, GetTileHolders has to collect the stacks again. It must find the
    // neighbour alone, although the hammered stack's object is still there.
    gm().tileHolders.clear();
    EXPECT_EQ(gm().GetTileHolders().size(), 1u);

    TilesHolder* dropped = Offered(0);
    Refill(*dropped, {R, R});  // nothing to pass to the yellow neighbour
    // The drop comes well within the second in which the old stack still exists, so the cell has
    // to be free already.
    DragOnto(dropped, cells[0]);
    EXPECT_EQ(dropped->groundTile, Cell(cells[0]));
    EXPECT_TRUE(Cell(cells[0])->CompareTag(engine::kUntagged));

    // The revive may pick a stack that was hammered already: nothing more
    // happens, and the cell stays with the stack that now stands on it.
    stack->UseHammer();
    EXPECT_TRUE(Cell(cells[0])->CompareTag(engine::kUntagged));
    // Runs past the old stack's removal, which must not take along the new stack that is now a
    // child of the same cell.
    Advance(1.1);
    ASSERT_TRUE(engine::Ref<TilesHolder>(dropped));
    EXPECT_EQ(dropped->gameObject().parent(), Cell(cells[0]));
    EXPECT_GT(dropped->GetListSize(), 0);
}

TEST_F(Hammer, StrikeNeedsThePressAndTheReleaseOnTheSameStack) {
    PlayLevel(7);
    const std::vector<Hex> cells = CellsLike({{0, 0}, {3, 0}});
    TilesHolder* first = Place(cells[0], {Y});
    TilesHolder* second = Place(cells[1], {R});
    Tap("HammerButton");

    // A drag from the empty space below the stack that ends on it.
    const engine::Vector2 on = ScreenOfStack(*first);
    engine().input().InjectPointerDown({on.x, on.y - 260});
    Frames(1);
    MovePointer(on);
    ReleasePointer();
    // Pressed on one stack, released on another.
    PressOn(first);
    MovePointer(ScreenOfStack(*second));
    ReleasePointer();
    // Neither gesture counts as a strike, so the mode stays on and the hammer is not spent.
    EXPECT_TRUE(PowerUps::isUseHammer);
    EXPECT_FALSE(first->hammered());
    EXPECT_FALSE(second->hammered());
    EXPECT_EQ(Stored("Hammer"), 1);

    // A plain tap still works, so the two failed gestures left no half-finished press behind.
    Strike(*second);
    EXPECT_TRUE(second->hammered());
    EXPECT_FALSE(first->hammered());
}

TEST_F(Hammer, CancelEndsTheModeWithTheHammerKept) {
    PlayLevel(7);
    TilesHolder* stack = Place(CellsLike({{0, 0}})[0], {Y});
    Tap("HammerButton");
    Tap("HammerModePanelCancel");
    EXPECT_FALSE(PowerUps::isUseHammer);
    EXPECT_TRUE(Shown("PowerUps"));
    // The same tap would hit if the mode were still on, so this checks more than the flag.
    Strike(*stack);
    EXPECT_FALSE(stack->hammered());
    EXPECT_EQ(Stored("Hammer"), 1);
}

TEST_F(Hammer, PointingHandShowsOnTheFirstUseOnlyOverAStartingStacksCell) {
    PlayLevel(7);
    TilesHolder* stack = Place(CellsLike({{0, 0}})[0], {Y});
    Tap("HammerButton");
    ASSERT_TRUE(Shown("HammerHandSign"));
    EXPECT_EQ(Stored("HammerHandPref"), 1);
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(
        gm().GettingRandomSpawnedTile()->transform().position());
    // The tile lies in the world and the hand on the canvas, so the expected point goes from world
    // to screen to canvas before the two are compared.
    const engine::Vector2 canvas =
        engine::CanvasMapping::Current().ScreenToCanvas({screen.x, screen.y});
    const engine::Vector3 hand = pu().HammerPowerUpHandSign->transform().position();
    EXPECT_NEAR(hand.x, canvas.x, 0.5);
    EXPECT_NEAR(hand.y, canvas.y, 0.5);
    Strike(*stack);
    EXPECT_FALSE(Shown("HammerHandSign"));

    // The strike used the last hammer. Without a new one the button would offer a purchase and the
    // mode would not start.
    engine::PlayerPrefs::SetInt("Hammer", 1);
    PlayLevel(8);
    Place(CellsLike({{0, 0}})[0], {Y});
    Tap("HammerButton");
    EXPECT_TRUE(PowerUps::isUseHammer);
    // HammerHandPref was stored on the first use and lasts into the next level, so the hand stays
    // away.
    EXPECT_FALSE(Shown("HammerHandSign"));
}

}  // namespace
