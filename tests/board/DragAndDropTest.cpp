/// @file DragAndDropTest.cpp
/// Dragging an offered stack with the pointer: the highlight under the held
/// stack, the drop and the start of its resolution, the way back to the
/// offer, dragging switched off while resolution runs, and the board closed
/// to input under panels and after the level's end.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "board/TilesHolderChecker.h"
#include "board/TouchHandler.h"
#include "level/Tutorial.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiQueries.h"
#include "scenes/UiBuild.h"

namespace {

using namespace fixture;
using engine::Ref;
using engine::Vector3;
using scenes::Hex;

// A cell distinct from kCentre and kRight, for tests that need a second place to point at. It has
// to be on the board and free in the levels that use it.
constexpr Hex kFar{-2, 0};

// Tests inject pointer events, let frames run and then read the stack, its drag component and the
// game manager. Play sets up a level, Hold begins a drag, and the remaining helpers measure what
// is on screen.
class DragAndDrop : public GameFixture {
protected:
    /// A level under way: intro over, no stack on the board.
    void Play(int level, std::uint64_t seed = 3) {
        StartLevel(level, seed);
        OpenBoard();
        EmptyCells();
    }
    // A cell counts as lit when its renderer uses the very material object the game manager keeps
    // for selection. Results come in Tiles order, so a list with one entry also proves that the
    // previously lit cell was switched back.
    std::vector<engine::GameObject*> HighlightedCells() {
        std::vector<engine::GameObject*> out;
        for (const auto& cell : gm().Tiles)
            if (cell->GetComponent<GroundTile>()->meshRenderer->material == gm().selectedGroundMat)
                out.push_back(cell.get());
        return out;
    }
    /// Presses `stack` and holds it with its ray on `cell`.
    TileController& Hold(TilesHolder* stack, engine::GameObject* cell) {
        PressOn(stack);
        TileController& drag = *DragOf(stack);
        // EXPECT is used because the fatal ASSERT macros need a function returning void. A failed
        // press is therefore recorded, but the caller still goes on with the returned reference.
        EXPECT_TRUE(drag.isMouseDown);
        MovePointer(HoldOver(drag, *cell));
        return drag;
    }
    /// The highest screen point of a stack as it is drawn: every corner of every
    /// tile's prism (base on the mesh's origin, one unit high, circumradius 0.5).
    static float ScreenTopOf(const TilesHolder& stack) {
        float top = std::numeric_limits<float>::lowest();
        for (const auto& tile : stack.tiles) {
            const engine::Transform& mesh = tile->meshRenderer->transform();
            // Six angles, 60 degrees apart, at heights 0 and 1 give twelve points per tile; k = 1
            // yields about (0.25, y, 0.43). All are projected because the highest one on screen
            // depends on how the tile is turned and where it is held. An empty stack returns the
            // lowest float.
            for (int k = 0; k < 6; ++k) {
                const float angle = static_cast<float>(k) * 3.14159265f / 3;
                for (float y : {0.f, 1.f})
                    top = std::max(top, ScreenOf(mesh.TransformPoint({0.5f * std::cos(angle), y,
                                                                      0.5f * std::sin(angle)}))
                                            .y);
            }
        }
        return top;
    }

    /// Screen height of the goal bar's lower edge, the icon hanging below it included.
    static float GoalBarBottom() {
        // The smaller yMin of the two widgets is found in canvas units and then mapped to the
        // screen, so it can be compared with ScreenTopOf. Both widgets must exist, as the lookup
        // is dereferenced directly. Only y is used, so the x of 0 has no effect.
        float bottom = std::numeric_limits<float>::max();
        for (const char* name : {"SliderBar", "GoalIcon"})
            bottom = std::min(bottom,
                              engine::CanvasFrameOf(*engine::ui::FindWidget(name)).rect().yMin());
        return engine::CanvasMapping::Current().CanvasToScreen({0, bottom}).y;
    }
    // An offered stack is disabled and parented to the offer's holder. The count is the number of
    // stacks left there: 3 while nothing has been dropped, 2 after one drop.
    void ExpectStillOnOffer(const TilesHolder& stack, int count) {
        EXPECT_FALSE(stack.enabled());
        EXPECT_EQ(stack.gameObject().parent(), offer().tilesHolderParent.get());
        EXPECT_EQ(offer().spawTilesHolCount, count);
    }
};

struct ReturnCase {
    const char* name;
    enum Over { OffTheBoard, Occupied, Locked } over;
};

TEST_F(DragAndDrop, AReleaseWithoutAHighlightedCellReturnsTheStackExactlyWhereItStarted) {
    for (const ReturnCase& c : {ReturnCase{"off the board", ReturnCase::OffTheBoard},
                                ReturnCase{"over an occupied cell", ReturnCase::Occupied},
                                ReturnCase{"over a locked cell", ReturnCase::Locked}}) {
        SCOPED_TRACE(c.name);
        Play(5);
        TilesHolder* stack = Offered(1);
        const Vector3 home = offer().spawnPoints[1]->transform().position();
        // The locked cell also serves the off-the-board case, where it is not aimed at but gives
        // the tag check something to watch.
        engine::GameObject* cell = &gm().lockTile1->gameObject();
        if (c.over == ReturnCase::Occupied) cell = Place(kCentre, Run(B, 3))->groundTile.get();
        // Read after Place, so that a change of tag caused by setting up the occupied cell is not
        // mistaken for one caused by the drag.
        const std::string tagBefore = cell->tag();

        PressOn(stack);
        TileController& drag = *DragOf(stack);
        EXPECT_EQ(drag.initialPos, home);
        const Vector3 aim = c.over == ReturnCase::OffTheBoard
                                ? Vector3{-7, 0, 1}
                                : cell->transform().position() + Vector3{0, 0.06f, 0};
        MovePointer(HoldOver(drag, aim));
        // The locked cell lies in the back row, where a tall stack is carried
        // lower to stay below the goal bar.
        if (c.over != ReturnCase::Locked) {
            EXPECT_NEAR(stack->transform().position().y, 4.5f, 1e-4f) << "held up high";
        }
        EXPECT_TRUE(HighlightedCells().empty());
        EXPECT_FALSE(drag.targetPos);

        const double release = ReleasePointer();
        // The way back takes 0.3 s from the release; two more frames are allowed for it to finish.
        AdvanceTo(release + 0.3 + 2 * kFrame);
        EXPECT_EQ(stack->transform().position(), home);
        ExpectStillOnOffer(*stack, 3);
        EXPECT_EQ(cell->tag(), tagBefore);
        EXPECT_TRUE(gm().TileControlEnabled);
        PressOn(stack);
        EXPECT_TRUE(drag.isMouseDown) << "and it can be picked up again";
        ReleasePointer();
    }
}

TEST_F(DragAndDrop, TheHighlightFollowsFreeCellsAndLeavesOccupiedAndLockedOnes) {
    Play(5);
    engine::GameObject* occupied = Place(kRight, Run(B, 3))->groundTile.get();
    engine::GameObject* locked = &gm().lockTile1->gameObject();
    engine::GameObject* a = Cell(kCentre);
    engine::GameObject* b = Cell(kFar);
    using Cells = std::vector<engine::GameObject*>;
    TilesHolder* stack = Offered(0);
    TileController& drag = Hold(stack, a);
    EXPECT_EQ(HighlightedCells(), Cells{a});
    EXPECT_EQ(drag.targetPos.get(), a);
    // The path mixes free and blocked cells so that each kind of change occurs: from a straight to
    // b, from lit to none, from none to lit, and from one blocked cell's neighbour in the list
    // back again. targetPos must agree with the highlight at every stop.
    for (auto [over, lit] : std::vector<std::pair<engine::GameObject*, Cells>>{
             {b, {b}}, {occupied, {}}, {a, {a}}, {locked, {}}, {b, {b}}}) {
        SCOPED_TRACE(over->name());
        MovePointer(HoldOver(drag, *over));
        EXPECT_EQ(HighlightedCells(), lit);
        EXPECT_EQ(drag.targetPos.get(), lit.empty() ? nullptr : lit.front());
    }
    // The last move and the release arrive in one frame: the stack lands on
    // the cell under it at the release, not the one lit a frame earlier.
    engine().input().InjectPointerUp(HoldOver(drag, *a));
    Frames(1);
    EXPECT_EQ(stack->groundTile.get(), a);
    EXPECT_TRUE(HighlightedCells().empty());
}

TEST_F(DragAndDrop, ADropLandsOnTheCellAndResolutionStartsFourTenthsOfASecondAfterTheRelease) {
    // Running at normal and at half speed separates the two clocks: the 0.4 s before resolution is
    // real time, while the fall and the check follow game time and last twice as long at 0.5.
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        Play(1);
        // The board has been turned: the landed stack turns with it.
        gm().tileBase->transform().SetLocalRotation(engine::Quaternion::Euler(0, 40, 0));
        // Set after Play, so that the intro runs at normal speed, and put back at the end of the
        // pass because the scale is shared by whatever runs next.
        engine::Time::SetTimeScale(scale);
        TilesHolder* stack = Offered(2);
        engine::GameObject* cell = Cell(kCentre);
        // Cleared just before the drop, so that a check logged while the level was being set up is
        // not taken for this one.
        timed_.Clear();
        const double release = DragOnto(stack, kCentre);

        EXPECT_TRUE(cell->CompareTag(engine::kUntagged));
        EXPECT_TRUE(stack->enabled());
        EXPECT_EQ(stack->groundTile.get(), cell);
        EXPECT_EQ(stack->gameObject().parent(), cell);
        EXPECT_EQ(stack->gameObject().layer(), kPlacedStackLayer);
        EXPECT_FALSE(gm().TileControlEnabled) << "the offer's TouchDisable is set";
        EXPECT_EQ(offer().spawTilesHolCount, 2);
        const Vector3 turned = gm().tileBase->transform().rotation() * Vector3::forward();
        EXPECT_NEAR(Vector3::Distance(stack->transform().rotation() * Vector3::forward(), turned),
                    0, 1e-4f);

        // The start of resolution is pinned from both sides: the drag component must still exist
        // one frame before 0.4 s and be gone one frame after.
        AdvanceTo(release + 0.4 - kFrame);
        EXPECT_NE(DragOf(stack), nullptr);
        AdvanceTo(release + 0.4 + kFrame);
        EXPECT_EQ(DragOf(stack), nullptr) << "the drag component goes when resolution starts";
        // The fall itself runs in game time.
        AdvanceTo(release + 0.25 / scale + kFrame);
        EXPECT_NEAR(Vector3::Distance(stack->transform().localPosition(), {0, 0.25f, 0}), 0, 1e-4f);
        // The single check waits 0.2 s of game time before it looks around.
        Settle(1);
        // The expected times are 0.4 + 0.2 = 0.6 s at full speed and 0.4 + 0.4 = 0.8 s at half
        // speed, within one and a half frames.
        EXPECT_NEAR(timed_.RealTimeOf(TilesHolderChecker::kCheckFinishedLog) - release,
                    0.4 + 0.2 / scale, 1.5 * kFrame);
        engine::Time::SetTimeScale(1);
    }
}

struct RestCase {
    const char* name;
    std::vector<int> dropped;
    std::vector<int> neighbour;     ///< empty: none
    std::vector<int> droppedAfter;  ///< empty: cleared away
};

TEST_F(DragAndDrop, WithTouchDisablePressDragAndReleaseAreIgnoredUntilResolutionRests) {
    // The rows cover the ways a resolution can end: two reds stay as they are, two reds join the
    // neighbour's two to make four on the dropped stack, and three join seven to make ten, which
    // clears.
    for (const RestCase& c :
         {RestCase{"no neighbour to match", Run(R, 2), {}, Run(R, 2)},
          RestCase{"a run passes", Run(R, 2), Runs(B, 1, R, 2), Run(R, 4)},
          RestCase{"the run reaches ten and clears", Run(R, 3), Run(R, 7), {}}}) {
        SCOPED_TRACE(c.name);
        Play(1);
        TilesHolder* dropped = Offered(0);
        Refill(*dropped, c.dropped);
        if (!c.neighbour.empty()) Place(kRight, c.neighbour);
        // The clearing case destroys the dropped stack, after which the raw pointer must not be
        // used. The Ref turns false instead, and that is what the end of the test checks.
        const Ref<TilesHolder> watched(dropped);
        const double release = DragOnto(dropped, kCentre);
        ASSERT_FALSE(gm().TileControlEnabled);

        // Asked for after the drop, index 0 now gives a stack that is still on offer.
        TilesHolder* other = Offered(0);
        const Vector3 home = other->transform().position();
        // The first press falls before resolution starts at 0.4 s, the second after it. With no
        // neighbour the check ends at about 0.6 s, so dragging may be back by 0.7 s and the second
        // press is then skipped.
        for (double at : {release + 0.1, release + 0.7}) {
            AdvanceTo(at);
            if (gm().TileControlEnabled) break;
            PressOn(other);
            EXPECT_FALSE(DragOf(other)->isMouseDown) << "press at +" << at - release;
            MovePointer(ScreenOf(Cell(kFar)->transform().position()));
            EXPECT_EQ(other->transform().position(), home);
            ReleasePointer();
            ExpectStillOnOffer(*other, 2);
        }

        UntilTileControl();
        ASSERT_TRUE(gm().TileControlEnabled) << "dragging always comes back";
        Settle(2);
        // Checked again after more time has passed, so that a late step that switched dragging off
        // once more would show.
        EXPECT_TRUE(gm().TileControlEnabled);
        if (c.droppedAfter.empty()) {
            EXPECT_FALSE(watched);
        } else {
            ASSERT_TRUE(watched);
            EXPECT_EQ(Colours(*watched), c.droppedAfter);
        }
        PressOn(other);
        EXPECT_TRUE(DragOf(other)->isMouseDown);
        ReleasePointer();
    }
}

TEST_F(DragAndDrop, ADroppedStackCannotBePickedUpAgain) {
    StartLevel(1, 3);
    // With the flag off, a drop leaves dragging enabled for the board, so a refused press must
    // come from the dropped stack itself. The flag is set between StartLevel and OpenBoard, which
    // is why Play is not used here.
    offer().TouchDisable = false;
    OpenBoard();
    EmptyCells();
    TilesHolder* stack = Offered(1);
    const double release = DragOnto(stack, kCentre);
    // At 0.3 s the fall of 0.25 s is over, but the drag component lives until 0.4 s. Within this
    // gap the landed stack still has a component that could react to a press.
    AdvanceTo(release + 0.3);
    ASSERT_NE(DragOf(stack), nullptr);
    PressOn(stack);
    EXPECT_FALSE(DragOf(stack)->isMouseDown);
    MovePointer(ScreenOf(Cell(kFar)->transform().position()));
    ReleasePointer();
    Settle(1);
    EXPECT_EQ(stack->gameObject().parent(), Cell(kCentre));
    EXPECT_NEAR(Vector3::Distance(stack->transform().localPosition(), {0, 0.25f, 0}), 0, 1e-4f);
    EXPECT_EQ(offer().spawTilesHolCount, 2) << "one drop, one decrease";
}

struct ClosedCase {
    const char* name;
    // Puts one obstacle in the way of a running level. The lambdas capture nothing, so they
    // convert to a plain function pointer.
    void (*close)(GameManager&);
    // Expected outcome for both probes, the press on an offered stack and the tap on a locked
    // cell.
    bool open;
};

TEST_F(DragAndDrop, BoardInputIsOffUnderAPanelOrAWidgetAndOnceTheLevelHasEnded) {
    // The first row changes nothing and must stay open; it shows that the same press and tap do
    // work, so the refusals in the other rows are due to their obstacle.
    const std::vector<ClosedCase> cases = {
        {"nothing in the way", [](GameManager&) {}, true},
        {"intro or power-up pointer showing", [](GameManager& g) { g.touchActive = false; }, false},
        {"pause panel", [](GameManager& g) { g.settingsPanel->SetActive(true); }, false},
        {"shop panel", [](GameManager& g) { g.shopPanel->SetActive(true); }, false},
        {"power-up purchase panel", [](GameManager& g) { g.powerUpsBuyPanel->SetActive(true); },
         false},
        {"a widget over the board",
         [](GameManager& g) {
             // The image is fully transparent: a widget blocks the board by lying over it, not by
             // being visible.
             scenes::AddImage(*scenes::FullScreen("Overlay", g.startPanel->parent()), {0, 0, 0, 0});
         },
         false},
        {"level won", [](GameManager& g) { g.win = true; }, false},
        {"level failed", [](GameManager& g) { g.fail = true; }, false},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Play(5);
        c.close(gm());
        Frames(1);
        // Cleared after the obstacle is in place, so that the unlock line can only come from the
        // tap below.
        log_.Clear();
        TilesHolder* stack = Offered(0);
        PressOn(stack);
        EXPECT_EQ(DragOf(stack)->isMouseDown, c.open);
        ReleasePointer();
        engine::GameObject& locked = gm().lockTile1->gameObject();
        engine().input().InjectPointerDown(ScreenOf(locked.transform().position()));
        Frames(1);
        ReleasePointer();
        EXPECT_EQ(log_.Contains(TouchHandler::kUnlockedLog), c.open) << "tap on a locked cell";
    }
}

TEST_F(DragAndDrop, ASideDragTurnsTheBoardUnlessItStartsOnAStackOrOverAWidget) {
    enum class From { Cell, Stack, Widget };
    struct TurnCase {
        const char* name;
        From from;
        bool turns;
    };
    for (const TurnCase& c : {TurnCase{"on a cell", From::Cell, true},
                              TurnCase{"on an offered stack", From::Stack, false},
                              TurnCase{"over a widget", From::Widget, false}}) {
        SCOPED_TRACE(c.name);
        Play(5);
        if (c.from == From::Widget)
            scenes::AddImage(*scenes::FullScreen("Overlay", gm().startPanel->parent()),
                             {0, 0, 0, 0});
        Frames(1);
        const engine::Transform& body = gm().tileBase->transform();
        const engine::Quaternion before = body.localRotation();
        // The widget case presses the same point as the cell case, so the overlay is the one
        // difference between them. The stack case aims a little above the stack's origin to hit
        // its body.
        const engine::Vector2 at =
            c.from == From::Stack
                ? ScreenOf(Offered(0)->transform().position() + Vector3{0, 0.3f, 0})
                : ScreenOf(Cell(kFar)->transform().position());
        engine().input().InjectPointerDown(at);
        Frames(1);
        MovePointer({at.x + 150, at.y});
        MovePointer({at.x + 300, at.y});
        // Read while the pointer is still down, so the turn has to happen during the drag and not
        // on release.
        const engine::Quaternion after = body.localRotation();
        ReleasePointer();
        // The components are compared exactly: the slightest turn counts as one, and in the two
        // refused cases the rotation must not have changed at all.
        const bool turned = after.x != before.x || after.y != before.y || after.z != before.z ||
                            after.w != before.w;
        EXPECT_EQ(turned, c.turns);
    }
}

struct InterruptCase {
    const char* name;
    void (*interrupt)(GameManager&);
};

TEST_F(DragAndDrop, AStackHeldWhenThePanelsComeUpOrTheLevelEndsGoesBackToTheOffer) {
    for (const InterruptCase& c :
         {InterruptCase{"level failed, its panel up",
                        [](GameManager& g) {
                            g.fail = true;
                            g.retryPanel->SetActive(true);
                        }},
          InterruptCase{"level won", [](GameManager& g) { g.win = true; }}}) {
        SCOPED_TRACE(c.name);
        Play(1);
        TilesHolder* stack = Offered(1);
        const Vector3 home = stack->transform().position();
        TileController& drag = Hold(stack, Cell(kCentre));
        // Makes sure the stack hangs over a free cell, where an ordinary release would drop it.
        // Without this the return to the offer would prove nothing about the interruption.
        ASSERT_EQ(HighlightedCells().size(), 1u);
        c.interrupt(gm());
        // The pointer stays down during this frame, so the drag is ended by the game's state and
        // not by the release that follows.
        Frames(1);
        EXPECT_FALSE(drag.isMouseDown);
        EXPECT_TRUE(HighlightedCells().empty());
        ReleasePointer();
        // Longer than the 0.3 s a returning stack needs.
        Advance(0.4);
        EXPECT_EQ(stack->transform().position(), home);
        ExpectStillOnOffer(*stack, 3);
        EXPECT_TRUE(Cell(kCentre)->CompareTag(kGroundTileTag));
    }
}

TEST_F(DragAndDrop, ATutorialDropReportsTheStepItFinished) {
    StartLevel(0);
    // The steps are replaced before OpenBoard because the end of the intro already shows the first
    // one. The counter then stands at 1, the number the drop is expected to report.
    gm().tutorial->tutorialSteps = {TutorialStep{0, 0, Y, 3, B, 4, 0}};
    OpenBoard();  // the intro's end shows step 0 and counts it
    ASSERT_EQ(gm().tutorial->stepCounter, 1);
    // Drops what was recorded while the level started, since the list of names below must match
    // exactly.
    analytics().ClearRecords();
    TilesHolder* stack = Offered(0);
    DragOnto(stack, Layout().cells[4]);
    EXPECT_EQ(stack->gameObject().parent(), gm().Tiles[4].get());
    EXPECT_EQ(offer().offeredTileHolders().size(), 2u);
    EXPECT_TRUE(log_.Contains("Tutorial Step Complete 1"));
    ASSERT_EQ(analytics().Names(), std::vector<std::string>{"TutorialStep_complete"});
    EXPECT_EQ(analytics().records()[0].Param("step_no"), "1");
}

TEST_F(DragAndDrop, ATallHeldStackStaysBelowTheGoalBarYetReachesTheBackRowAsBefore) {
    // One flag per layout. The layout is known only once a level has started, so each seed is
    // played first and skipped if its layout was already tested.
    std::vector<bool> seen(scenes::BoardLayouts().size());
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        Play(6, seed);
        if (seen[static_cast<size_t>(LayoutIndex())]) continue;
        seen[static_cast<size_t>(LayoutIndex())] = true;
        SCOPED_TRACE(Layout().name);
        TilesHolder* stack = Offered(1);
        Refill(*stack, Run(R, 9));
        const float bar = GoalBarBottom();
        PressOn(stack);
        TileController& drag = *DragOf(stack);
        ASSERT_TRUE(drag.isMouseDown);

        // In the middle of the board the stack is carried at the usual height.
        MovePointer(HoldOver(drag, *Cell(kCentre)));
        EXPECT_FLOAT_EQ(stack->transform().position().y, drag.touchOffset.y + 3);

        // The back row: each cell is still the one found under the stack.
        float backZ = std::numeric_limits<float>::lowest();
        for (const auto& cell : gm().Tiles) backZ = std::max(backZ, cell->transform().position().z);
        engine::GameObject* back = nullptr;
        for (const auto& cell : gm().Tiles) {
            // The back row is taken as the cells within one unit of the greatest z: with the
            // farthest at 4, those from 3 upwards. Cells without the ground tag are left out, as
            // they would not light up.
            if (cell->transform().position().z < backZ - 1 || !cell->CompareTag(kGroundTileTag))
                continue;
            SCOPED_TRACE(cell->name());
            MovePointer(HoldOver(drag, *cell));
            EXPECT_EQ(HighlightedCells(), std::vector<engine::GameObject*>{cell.get()});
            EXPECT_LT(ScreenTopOf(*stack), bar);
            back = cell.get();
        }
        ASSERT_TRUE(back);

        // Beyond the board and up into the bar: no cell, the stack stays
        // below the bar, above the board, and never jumps.
        const engine::Vector2 from = ScreenOf(stack->transform().position());
        for (float x : {0.1f, 0.5f, 0.9f}) {
            Vector3 last = stack->transform().position();
            for (int k = 0; k <= 40; ++k) {
                // Rises from the back row's height to 1920 in 40 equal steps; starting at 1200,
                // each would be 18 pixels. The columns lie at x = 108, 540 and 972.
                const float y = from.y + (1920 - from.y) * static_cast<float>(k) / 40;
                MovePointer({1080 * x, y});
                const Vector3 at = stack->transform().position();
                EXPECT_LT(ScreenTopOf(*stack), bar) << x << " " << y;
                EXPECT_GE(at.y, TileController::kLowestHoldHeight - 1e-4f);
                // The first step of a column is exempt, because the pointer has just jumped there
                // from elsewhere. After that, a small pointer step may move the stack by less than
                // 0.6 units.
                if (k > 0) {
                    EXPECT_LT(Vector3::Distance(at, last), 0.6f) << x << " " << y;
                }
                last = at;
            }
            EXPECT_TRUE(HighlightedCells().empty());
        }

        // Back over the back row, the release drops the stack there.
        engine().input().InjectPointerUp(HoldOver(drag, *back));
        Frames(1);
        EXPECT_EQ(stack->groundTile.get(), back);
    }
    // Fails if the 39 seeds did not draw every layout; otherwise a layout could go untested
    // without notice.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(seen.size()));
}

}  // namespace
