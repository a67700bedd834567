/// @file StackOfferTest.cpp
/// The offer beside the board: a set of stacks at the spawn points, the next
/// set only after the last stack of a set is dropped, the delay before a set
/// becomes draggable, the reset, and the tutorial's scripted stacks.
#include <algorithm>
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "board/TilesHolderChecker.h"
#include "level/Tutorial.h"
#include "support/Analytics.h"

namespace {

using namespace fixture;
using engine::Ref;
using scenes::Hex;

// Drives the stacks offered beside the board through a started level and checks which set is on
// offer, where it stands and when it can be dragged. The tests take a snapshot of the offered
// stacks as Ref handles, then drop, reset or let time pass, and compare what is on offer
// afterwards. The helpers look at the same offer from different sides: its own list, its counter
// of undropped stacks and the children of its parent object. Timed tests stop shortly before and
// shortly after a deadline, so the order of advancing and checking matters.
class StackOffer : public GameFixture {
protected:
    // The handles come back as a copy, so a snapshot taken before a drop or reset can still be
    // compared once the offer has moved on.
    std::vector<Ref<TilesHolder>> OnOffer() { return offer().offeredTileHolders(); }
    size_t StacksBesideBoard() {
        // Counts in the scene hierarchy, not in the offer's list, so a stack dropped from the list
        // but left under the parent still shows.
        size_t n = 0;
        const engine::GameObject& parent = *offer().tilesHolderParent;
        for (int c = 0; c < parent.childCount(); ++c)
            n += parent.GetChild(c)->GetComponent<TilesHolder>() != nullptr;
        return n;
    }

    /// Free cells of the layout no two of which touch, so drops there never merge.
    std::vector<Hex> ApartFreeCells(size_t n) {
        // Greedy in layout order: a cell is kept only if it lies at least 2 away from each cell
        // picked so far. With {0, 0} picked, {1, 0} is passed over and {2, 0} qualifies.
        std::vector<Hex> picked;
        for (Hex h : Layout().cells) {
            if (!Cell(h)->CompareTag(kGroundTileTag)) continue;
            if (std::all_of(picked.begin(), picked.end(),
                            [&](Hex p) { return scenes::HexDistance(p, h) >= 2; }))
                picked.push_back(h);
            if (picked.size() == n) break;
        }
        // Too few cells fails the test here, but the shorter list is still returned.
        EXPECT_EQ(picked.size(), n);
        return picked;
    }

    /// A set stands at the spawn points, switched off, under the offer's parent.
    void ExpectFreshSet(const std::vector<Ref<TilesHolder>>& set) {
        // Guards the indexing of spawnPoints below. A failed ASSERT leaves only this helper, and
        // the calling test goes on.
        ASSERT_EQ(set.size(), offer().spawnPoints.size());
        EXPECT_EQ(offer().spawTilesHolCount, static_cast<int>(set.size()));
        for (size_t k = 0; k < set.size(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(set[k]);
            const TilesHolder& stack = *set[k];
            const engine::Vector3 at = stack.transform().position();
            const engine::Vector3 point = offer().spawnPoints[k]->transform().position();
            EXPECT_NEAR(at.x, point.x, 1e-4f);
            EXPECT_NEAR(at.y, point.y, 1e-4f);
            EXPECT_NEAR(at.z, point.z, 1e-4f);
            EXPECT_EQ(stack.gameObject().parent(), offer().tilesHolderParent.get());
            EXPECT_FALSE(stack.enabled()) << "an offered stack looks for no neighbours";
            EXPECT_NE(stack.gameObject().layer(), kPlacedStackLayer);
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test and whatever follows the prefix is accepted.
            EXPECT_EQ(stack.gameObject().name().rfind("Name 1", 0), 0u)
                << stack.gameObject().name();
            EXPECT_NE(std::find(scenes::kMaxTilesArr.begin(), scenes::kMaxTilesArr.end(),
                                stack.GetListSize()),
                      scenes::kMaxTilesArr.end());
        }
    }
};

TEST_F(StackOffer, TheLevelStartsWithOneStackPerSpawnPointAndReportsItsStart) {
    StartLevel(7, 4);
    Frames(1);
    ASSERT_EQ(offer().spawnPoints.size(), 3u);
    ExpectFreshSet(OnOffer());
    // Comparing the whole list also catches an extra event or a changed order.
    EXPECT_EQ(analytics().Names(), (std::vector<std::string>{"level_start", "Started"}));
    Advance(0.2);  // the Firebase report waits for Firebase to be ready
    const auto reports = support::FirebaseEvents().records();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "LevelStart");
    EXPECT_EQ(
        reports[0].parameters,
        (std::vector<std::pair<std::string, std::string>>{
            {"LevelType", "Classic"}, {"LevelNo", "7"}, {"LevelFailReason", "NotApplicable"}}));
    // Every set is drawn with the seed: the same level and seed offer the same stacks.
    std::vector<std::vector<int>> first;
    // Colours are copied out as plain values, because the restart below replaces the stacks they
    // are read from.
    for (const auto& s : OnOffer()) first.push_back(Colours(*s));
    StartLevel(7, 4);
    Frames(1);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Colours(*Offered(k)), first[k]);
}

struct DraggableCase {
    bool touchDisable;
    float timeScale;
    double realSeconds;  ///< after the offer until its stacks carry drag components
};

TEST_F(StackOffer, ASetBecomesDraggableOneGameSecondAfterItIsOfferedOnlyWithTouchDisable) {
    for (const DraggableCase& c : {DraggableCase{true, 1.f, 1.0}, DraggableCase{true, 0.5f, 2.0},
                                   DraggableCase{false, 1.f, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.touchDisable << " at scale " << c.timeScale);
        StartLevel(3);
        // The switch and the time scale are set before the first frame, so they already hold when
        // the wait begins.
        offer().TouchDisable = c.touchDisable;
        engine::Time::SetTimeScale(c.timeScale);
        Frames(1);
        const double offered = Now();
        if (c.realSeconds > 0) {
            // One frame before the deadline no stack may be draggable, and one frame after it all
            // must be, which pins the delay to within a frame either way.
            AdvanceTo(offered + c.realSeconds - kFrame);
            for (const auto& s : OnOffer()) EXPECT_EQ(DragOf(s.get()), nullptr);
            AdvanceTo(offered + c.realSeconds + kFrame);
        }
        for (const auto& s : OnOffer()) {
            ASSERT_NE(DragOf(s.get()), nullptr);
            // Exactly one, so adding the component twice to the same stack would fail.
            EXPECT_EQ(s->gameObject().GetComponents<TileController>().size(), 1u);
        }
        // The time scale is global, so it goes back to 1 before the next case.
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(StackOffer, OnlyTheLastDropOfASetOffersTheNextSetWhichWaitsASecondBeforeItCanBePicked) {
    StartLevel(2, 5);
    OpenBoard();
    EmptyCells();
    // These handles are kept through all three drops, because the offer's own list shrinks with
    // each one.
    const auto first = OnOffer();
    const auto cells = ApartFreeCells(3);
    double release = 0;
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // A drop takes control away while it resolves, so the next drag has to wait for it.
        UntilTileControl();
        release = DragOnto(first[k].get(), cells[k]);
        // After the first drop 2 stacks remain, after the second 1. The third is left out because
        // it brings a new set and the count is back at 3.
        if (k < 2) {
            EXPECT_EQ(offer().spawTilesHolCount, static_cast<int>(2 - k));
            EXPECT_EQ(OnOffer().size(), 2 - k);
            EXPECT_EQ(StacksBesideBoard(), 2 - k) << "nothing new beside the board";
        }
    }
    const auto second = OnOffer();
    ExpectFreshSet(second);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NE(second[k].get(), first[k].get());
        EXPECT_EQ(first[k]->gameObject().parent(), Cell(cells[k]));
    }

    // Resolution is over 0.6 s after the release; the new set still waits.
    AdvanceTo(release + 0.8);
    // With control already back, a failed pick below can only come from the new set's own delay.
    ASSERT_TRUE(gm().TileControlEnabled);
    TilesHolder* next = second[0].get();
    const engine::Vector3 home = next->transform().position();
    PressOn(next);
    MovePointer(ScreenOf(Cell(cells[1])->transform().position()));
    EXPECT_EQ(next->transform().position(), home) << "not pickable in its first second";
    // The pointer is let go first, so that the second press on the same stack is a new one.
    ReleasePointer();
    AdvanceTo(release + 1.0 + kFrame);
    PressOn(next);
    ASSERT_NE(DragOf(next), nullptr);
    EXPECT_TRUE(DragOf(next)->isMouseDown);
}

// The drops decide what the reset finds: 0 leaves three stacks, 1 leaves two, and 3 leaves three
// again, since the last drop has already brought a new set.
struct ResetCase {
    const char* name;
    size_t dropsBefore;
};

TEST_F(StackOffer, ResetThrowsAwayExactlyTheUndroppedStacksAndOffersOneFullSet) {
    for (const ResetCase& c :
         {ResetCase{"a whole set on offer", 0}, ResetCase{"two left, one dropped a moment ago", 1},
          ResetCase{"the set brought by the last drop", 3}}) {
        SCOPED_TRACE(c.name);
        StartLevel(2, 5);
        OpenBoard();
        EmptyCells();
        const auto cells = ApartFreeCells(3);
        Ref<TilesHolder> dropped;
        for (size_t k = 0; k < c.dropsBefore; ++k) {
            UntilTileControl();
            // Taking the front each time leaves the most recently dropped stack in this handle, or
            // null when the case has no drops.
            dropped = OnOffer().front();
            DragOnto(dropped.get(), cells[k]);
        }
        if (dropped) {
            ASSERT_NE(DragOf(dropped.get()), nullptr) << "still in its 0.4 s";
        }
        const auto leaving = OnOffer();
        // Cleared just before the reset, so a finished check found later must have ended after it.
        timed_.Clear();

        offer().ResetTileHolders();
        Frames(1);
        for (const auto& s : leaving) EXPECT_FALSE(s) << "thrown away";
        const auto fresh = OnOffer();
        ExpectFreshSet(fresh);
        for (const auto& s : fresh)
            EXPECT_EQ(std::find(leaving.begin(), leaving.end(), s), leaving.end());
        // With two stacks left the reset must not merely add a set, which would make 5, nor top
        // the old one up.
        EXPECT_EQ(StacksBesideBoard(), 3u);
        if (!dropped) continue;
        ASSERT_TRUE(dropped) << "a dropped stack stays on the board";
        EXPECT_EQ(dropped->gameObject().parent(), Cell(cells[c.dropsBefore - 1]));
        Advance(1);
        EXPECT_EQ(DragOf(dropped.get()), nullptr);
        EXPECT_TRUE(timed_.Contains(TilesHolderChecker::kCheckFinishedLog))
            << "its check still ran";
        // The dropped stack's late work must not be counted against the new set.
        EXPECT_EQ(offer().spawTilesHolCount, 3);
    }
}

TEST_F(StackOffer, TheTutorialFillsStacksFromItsStepsAndKeepsAStackWithoutAStepCounted) {
    StartLevel(0);
    Tutorial& tutorial = *gm().tutorial;
    // Two steps for three stacks. The first gives 2 B under 3 R; the second has a count of 0 for
    // Y, so only 4 G remain.
    tutorial.tutorialSteps = {TutorialStep{0, 2, B, 3, R, 0, 0}, TutorialStep{1, 0, Y, 4, G, 0, 0}};
    Frames(1);
    const auto set = OnOffer();
    ASSERT_EQ(set.size(), 3u);
    ASSERT_EQ(tutorial.tilesHolders.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(tutorial.tilesHolders[k].get(), set[k].get());
    EXPECT_EQ(Colours(*set[0]), Runs(B, 2, R, 3));
    EXPECT_EQ(Colours(*set[1]), Run(G, 4));
    for (size_t k = 0; k < 2; ++k)
        EXPECT_FALSE(set[k]->gameObject().GetComponent<engine::Collider>()->enabled())
            << "picked only when its step comes";
    // The third stack has no step, so it is switched off, yet it still counts as undropped.
    EXPECT_FALSE(set[2]->gameObject().activeSelf());
    EXPECT_EQ(offer().spawTilesHolCount, 3);

    Advance(1.1);
    EXPECT_NE(DragOf(set[0].get()), nullptr);
    EXPECT_NE(DragOf(set[1].get()), nullptr);
    EXPECT_EQ(DragOf(set[2].get()), nullptr) << "a stack put away gets no drag component";
}

}  // namespace
