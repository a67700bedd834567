/// @file TutorialTest.cpp
/// Level 0 on the real scene, played with the pointer: each step offers one
/// stack, one arrow and one open cell; its hand shows a drag that works; the
/// next step follows at once or 0.3 s after a throw; the script's clearings
/// fill the goal and the win leads to level 1. A script naming what does not
/// exist ends the guidance and leaves the board playable.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "board/TileController.h"
#include "board/TilesHolderChecker.h"
#include "level/HandSigns.h"
#include "level/LevelEndFixture.h"
#include "level/Tutorial.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Canvas.h"
#include "scenes/TutorialScene.h"

namespace {

using namespace fixture;

// One frame of game time in seconds, used below as the slack for events that can only happen on a
// frame.
constexpr double kFrame = 1.0 / 60.0;

// The helpers turn the script's indices into live stacks, cells and pointer widgets, so the tests
// follow whatever the script says. FollowHand plays a step, UntilStep waits for the next one, and
// FreeCells, Pickable and ShownArrows read what the player is offered in between.
class TutorialLevel : public LevelEndFixture {
protected:
    /// Level 0 with its intro over and step 0 on show.
    void StartTutorial() {
        StartWithCash(0, 0);
        OpenBoard();
        // stepCounter runs one ahead of the step on show: it is 1 while step 0 is up. A failed
        // ASSERT in a helper leaves only the helper, so the test itself would go on.
        ASSERT_EQ(tutorial().stepCounter, 1);
        analytics().ClearRecords();
    }
    Tutorial& tutorial() { return *gm().tutorial; }
    const TutorialStep& Step(int k) { return tutorial().tutorialSteps.at(static_cast<size_t>(k)); }
    // The lookups use at(), so a bad index in the script throws and fails the test instead of
    // reading outside the list.
    TilesHolder* StackOf(int k) {
        return tutorial().tilesHolders.at(static_cast<size_t>(Step(k).holderToPlaceIndex)).get();
    }
    engine::GameObject* CellOf(int k) {
        return gm().Tiles.at(static_cast<size_t>(Step(k).dropTileIndex)).get();
    }
    /// Indices of the cells a stack can land on.
    std::vector<int> FreeCells() {
        // Built in rising order, so a result can be compared directly with an expected list of
        // indices.
        std::vector<int> free;
        for (size_t i = 0; i < gm().Tiles.size(); ++i)
            if (gm().Tiles[i]->CompareTag(kGroundTileTag)) free.push_back(static_cast<int>(i));
        return free;
    }
    /// The stacks on offer that a press can pick up.
    std::vector<TilesHolder*> Pickable() {
        // A stack can be on show and still be locked: its collider is then switched off, so being
        // active is not enough to count as pickable.
        std::vector<TilesHolder*> out;
        for (const auto& stack : offer().offeredTileHolders())
            if (stack && stack->gameObject().activeInHierarchy() &&
                stack->gameObject().GetComponent<engine::Collider>()->enabled())
                out.push_back(stack.get());
        return out;
    }
    // Tests activeInHierarchy, so an arrow under a hidden parent counts as hidden even if its own
    // flag is on.
    std::vector<int> ShownArrows() {
        std::vector<int> shown;
        for (size_t i = 0; i < tutorial().arrowImages.size(); ++i)
            if (tutorial().arrowImages[i]->activeInHierarchy())
                shown.push_back(static_cast<int>(i));
        return shown;
    }
    /// Screen pixels of a widget's position (canvas units on the root canvas).
    static engine::Vector2 ScreenOfWidget(const engine::GameObject& widget) {
        const engine::Vector3 p = widget.transform().position();
        return engine::CanvasMapping::Current().CanvasToScreen({p.x, p.y});
    }
    // Joins the part and the step number, so "HandPress" and 1 give the widget "HandPress1". The
    // result is dereferenced, so the widget must exist.
    engine::GameObject& Pointer(std::string_view part, int k) {
        return *Widget(std::string(part) + std::to_string(k));
    }
    /// Does what step k's hand shows: press where it presses, carry the
    /// stack to where it glides, let go.
    void FollowHand(int k) {
        // Both ends of the drag come from the hand's own widgets, not from the stack and the cell,
        // so a hand that points at the wrong place makes the step fail. The frame after the press
        // lets the input take it in before the pointer moves.
        engine().input().InjectPointerDown(ScreenOfWidget(Pointer("HandPress", k)));
        Frames(1);
        MovePointer(ScreenOfWidget(Pointer("HandDrop", k)));
        ReleasePointer();
    }
    // A landed stack is a child of its cell, so the parent tells where it lies. A null stack
    // counts as not landed.
    static bool OnCell(const TilesHolder* stack, const engine::GameObject* cell) {
        return stack && stack->gameObject().parent() == cell;
    }
    /// Runs until step `counter` has been shown and the board takes a drag
    /// again (the full pass after a throw may still be running).
    void UntilStep(int counter, double limit = 5) {
        // Waiting for step 1 means waiting for stepCounter to reach 2. Running into the limit does
        // not fail anything by itself, so callers have to check the counter or the step's effects
        // afterwards.
        const double end = Now() + limit;
        while (tutorial().stepCounter < counter + 1 && Now() < end) Frames(1);
        UntilTileControl();
    }
};

TEST_F(TutorialLevel, EachStepOffersOnlyItsStackShowsItsArrowAndOpensOnlyItsCell) {
    StartTutorial();
    ASSERT_EQ(tutorial().tutorialSteps.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        UntilStep(k);
        ASSERT_EQ(tutorial().stepCounter, k + 1);
        TilesHolder* stack = StackOf(k);
        EXPECT_EQ(Pickable(), std::vector<TilesHolder*>{stack});
        EXPECT_EQ(ShownArrows(), std::vector<int>{Step(k).dropArrowIndex});
        EXPECT_EQ(FreeCells(), std::vector<int>{Step(k).dropTileIndex});
        for (const auto& cell : gm().Tiles) {
            EXPECT_FALSE(cell->GetComponent<GroundTile>()->adCanvas->activeSelf())
                << "a tutorial lock shows no ad sign";
        }

        // Another stack of the set does not answer a press.
        for (const auto& other : tutorial().tilesHolders) {
            // Passed over are empty entries, the step's own stack, hidden stacks and those whose
            // component is enabled. The others are on show but locked, and a press must not pick
            // them up.
            if (!other || other.get() == stack || !other->gameObject().activeInHierarchy() ||
                other->enabled())
                continue;
            PressOn(other.get());
            const TileController* drag = DragOf(other.get());
            EXPECT_TRUE(drag && !drag->isMouseDown) << "not picked up";
            // Lets go even though nothing was picked up, so the next press starts with the pointer
            // up.
            ReleasePointer();
        }

        // Carried over a locked cell, the stack goes back to its place.
        const engine::Vector3 home = stack->transform().position();
        // Five cells further on, wrapping at the end of the list: a drop index of 0 gives cell 5.
        // The layout has more than five cells, so this is a different cell from the open one.
        const int elsewhere = (Step(k).dropTileIndex + 5) % static_cast<int>(gm().Tiles.size());
        DragOnto(stack, Layout().cells[static_cast<size_t>(elsewhere)]);
        // Gives the stack time to travel back, since the next check wants its exact starting
        // position.
        Advance(0.4);
        EXPECT_EQ(stack->transform().position(), home);
        EXPECT_EQ(tutorial().stepCounter, k + 1) << "no step is finished";
        EXPECT_EQ(analytics().Names(), std::vector<std::string>{}) << "nothing is reported";

        FollowHand(k);
        EXPECT_TRUE(OnCell(stack, CellOf(k))) << "the hand's drag lands on the step's cell";
        EXPECT_EQ(ShownArrows(), std::vector<int>{});
        // Asserted before the record is read by index. Exactly one name is allowed, so a step
        // reported twice fails here.
        ASSERT_EQ(analytics().Names(), std::vector<std::string>{"TutorialStep_complete"});
        // Reports count steps from 1: step 0 is sent as "1".
        EXPECT_EQ(analytics().records()[0].Param("step_no"), std::to_string(k + 1));
        EXPECT_TRUE(log_.Contains(std::string(TileController::kTutorialStepCompleteLog) +
                                  std::to_string(k + 1)));
        // Emptied so that the next round again expects nothing after the failed drag and one
        // report after the good one.
        analytics().ClearRecords();
    }
}

// The delay is measured between log lines: from the one that ends the board's check to the one
// that announces the step.
TEST_F(TutorialLevel, NextStepFollowsAtOnceWithoutAThrowAndThreeTenthsOfASecondAfterOne) {
    StartTutorial();
    FollowHand(0);  // on an empty board nothing matches
    UntilStep(1);
    const double first = timed_.RealTimeOf(TilesHolderChecker::kCheckFinishedLog);
    ASSERT_GT(first, 0);
    // Compared exactly, because both lines must be written in the same frame when no tiles were
    // thrown.
    EXPECT_EQ(timed_.RealTimeOf("TutoStep 1"), first) << "in the frame the check ends";

    FollowHand(1);  // a single blue stack beside the first stack's blue run
    UntilStep(2);
    // The search starts one frame after the first hit, otherwise it would find the first check's
    // line again.
    const double second = timed_.RealTimeOf(TilesHolderChecker::kCheckFinishedLog, first + kFrame);
    ASSERT_GT(second, 0);
    EXPECT_EQ(Colours(*StackOf(1)), Run(B, 9)) << "the run was thrown onto it";
    // A 0.3 s wait can only end on a frame, so it may run up to one frame over. The tiny extra
    // absorbs rounding.
    EXPECT_NEAR(timed_.RealTimeOf("TutoStep 2"), second + 0.3, kFrame + 1e-9);
}

TEST_F(TutorialLevel, TheScriptsClearingsFillTheGoalAndTheWinLeadsToLevelOne) {
    StartTutorial();
    for (int k = 0; k < 3; ++k) {
        UntilStep(k);
        FollowHand(k);
    }
    // Leaves time for the last clearing and the panel's opening, and ends the loop if the win does
    // not come.
    const double end = Now() + 15;
    while (!gm().winPanel->activeSelf() && Now() < end) Frames(1);
    ASSERT_TRUE(gm().winPanel->activeSelf());
    // 18 + 12 = 30. Whole numbers of this size are exact in a float, so plain equality is enough.
    EXPECT_EQ(gm().slider->value(), 30.f) << "two clearings, 18 and 12 tiles";
    EXPECT_EQ(log_.Count(Tutorial::kCompleteLog), 1);
    EXPECT_EQ(ShownArrows(), std::vector<int>{});
    EXPECT_FALSE(gm().fail) << "a board without a free cell does not fail the tutorial";
    EXPECT_EQ(FreeCells(), std::vector<int>{});

    const double opened = Now();
    AdvanceTo(opened + 3.5);
    ASSERT_EQ(Click("NextButton"), engine::ui::UiActionResult::Done);
    // The new level is stored by the click itself, before the scene is loaded again.
    EXPECT_EQ(StoredLevel(), 1);
    ASSERT_TRUE(UntilReloaded());
    EXPECT_EQ(gm().levelNo, 1);
    EXPECT_FALSE(Tutorial::IsTutorial());
    EXPECT_EQ(gm().levelText->text, "Level 1");
}

TEST_F(TutorialLevel, PointersSitOnTheirTargetsTheArrowBobsAndTheHandLoopsThroughTheDrag) {
    StartTutorial();
    engine::GameObject& cell = *CellOf(0);
    const engine::Vector2 anchor = ScreenOfWidget(Pointer("ArrowAnchor", 0));
    const engine::Vector2 onCell = ScreenOf(cell.transform().position());
    // The anchor is placed in canvas units and the cell in the world. Both are turned into screen
    // pixels first, and may differ by half a pixel.
    EXPECT_NEAR(anchor.x, onCell.x, 0.5f);
    EXPECT_NEAR(anchor.y, onCell.y, 0.5f);

    engine::Transform& hand = Pointer("Hand", 0).transform();
    const engine::Vector3 press = Pointer("HandPress", 0).transform().position();
    const engine::Vector3 drop = Pointer("HandDrop", 0).transform().position();
    const float lowY = Pointer("ArrowLow", 0).transform().position().y;
    const float highY = Pointer("ArrowHigh", 0).transform().position().y;
    EXPECT_GT(highY, lowY);
    EXPECT_EQ(hand.position(), press) << "on the stack from the first frame it shows";
    HandSigns& loop = *Pointer("Hand", 0).GetComponent<HandSigns>();
    while (loop.currentTargetIndex == 0) Frames(1);
    // The index leaves 0 in the frame the hand sets off, so this is the zero point for the times
    // that follow.
    const double glide = Now();
    // Each bound starts at the opposite end, so the first sample replaces both and the final range
    // comes from measured positions only.
    float arrowMin = highY, arrowMax = lowY;
    // Samples the arrow after every frame, so its whole range is gathered while the hand's loop is
    // being timed.
    auto step = [&] {
        Frames(1);
        const float y = Pointer("Arrow", 0).transform().position().y;
        arrowMin = std::min(arrowMin, y);
        arrowMax = std::max(arrowMax, y);
    };
    while (Now() < glide + 0.5 - 1e-6) step();
    // The glide takes 1 s, so at 0.5 s a linear one is exactly in the middle between press and
    // drop.
    const engine::Vector3 halfway = press + (drop - press) * 0.5f;
    EXPECT_NEAR(hand.position().x, halfway.x, 0.5f) << "a linear glide";
    EXPECT_NEAR(hand.position().y, halfway.y, 0.5f);
    while (Now() < glide + 1.05) step();
    EXPECT_EQ(hand.position(), drop);
    while (Now() < glide + 1.95) step();
    EXPECT_EQ(hand.position(), drop) << "it rests a second on the drop point";
    while (loop.currentTargetIndex != 0) step();
    while (loop.currentTargetIndex == 0) step();
    EXPECT_EQ(hand.position(), press) << "and jumps back onto the stack";
    // From one departure to the next: 1 s of glide and 1 s of rest. Four frames, about 0.07 s,
    // allow for phases that end on whole frames.
    EXPECT_NEAR(Now() - glide, 2.0, 4 * kFrame);
    EXPECT_NEAR(arrowMin, lowY, 0.5f);
    EXPECT_NEAR(arrowMax, highY, 0.5f);
}

// A step with one bad index, and the full log line that must name it.
struct BrokenStepCase {
    const char* what;
    TutorialStep step;
    const char* line;
};

TEST_F(TutorialLevel, AStepNamingWhatDoesNotExistEndsTheGuidanceAndTheBoardStaysPlayable) {
    // Each step breaks a single index and leaves the others usable: the stack 7, the cell 37 or
    // the arrow -1. The log line therefore shows which check refused it.
    const std::vector<BrokenStepCase> cases = {
        {"a stack the offer does not have",
         {7, 2, B, 1, Y, 0, 0},
         "Tutorial step 0 names no stack on offer at 7; the tutorial's guidance ends"},
        {"a cell the layout does not have",
         {0, 2, B, 1, Y, 37, 0},
         "Tutorial step 0 names no cell 37; the tutorial's guidance ends"},
        {"an arrow the scene does not have",
         {0, 2, B, 1, Y, 0, -1},
         "Tutorial step 0 names no arrow -1; the tutorial's guidance ends"},
    };
    for (const BrokenStepCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(0);
        // The script is replaced before OpenBoard, because that is when step 0 is shown. The
        // second step is a valid one from the real script, so guidance that came back would be
        // noticed.
        tutorial().tutorialSteps = {c.step, scenes::TutorialScript()[1]};
        OpenBoard();
        EXPECT_TRUE(log_.Contains(c.line));
        EXPECT_TRUE(tutorial().guidanceEnded());
        EXPECT_EQ(ShownArrows(), std::vector<int>{});
        EXPECT_EQ(FreeCells().size(), gm().Tiles.size()) << "every cell open";
        ASSERT_EQ(Pickable().size(), 2u) << "both stacks of the script can be picked";

        TilesHolder* first = Offered(0);
        // Cell 10 is not the target of the broken step, so landing there shows that the other
        // cells were really opened.
        DragOnto(first, Layout().cells[10]);
        EXPECT_TRUE(OnCell(first, gm().Tiles[10].get()));
        UntilStep(1);
        EXPECT_EQ(ShownArrows(), std::vector<int>{}) << "the guidance does not come back";
        EXPECT_EQ(FreeCells().size(), gm().Tiles.size() - 1) << "the stack's cell stays taken";
        EXPECT_EQ(Pickable().size(), 1u);
        // Asked for steps past the script's end, it only counts.
        for (int extra = 0; extra < 3; ++extra) tutorial().CallNextStep();
        // The calls past the end must not announce the completion again or touch the cells.
        EXPECT_EQ(log_.Count(Tutorial::kCompleteLog), 1);
        EXPECT_EQ(FreeCells().size(), gm().Tiles.size() - 1);
    }
}

}  // namespace
