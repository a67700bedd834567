/// @file ReviveSkipRetryTest.cpp
/// The fail panel on the real scene: skip for its price, revive for cash or
/// for a video (with the board relieved), restart, the pause panel's
/// restart, and free cash for a video.
#include <algorithm>
#include <string>
#include <vector>

#include "analytics/byteBrewConfig.h"
#include "level/LevelEndFixture.h"
#include "support/Analytics.h"

namespace {

using namespace fixture;
using engine::ui::UiActionResult;

// Tests here share a shape: StartWithCash loads a level with a known balance, BoardWith or
// FullBoard swaps in stacks whose pointers the test keeps, FailToPanel brings the panel up, and
// the clicks are judged by stored cash, stored level and the stacks' hammered flags.
class ReviveSkipRetry : public LevelEndFixture {
protected:
    /// An empty board with `count` stacks on the layout's first cells.
    std::vector<TilesHolder*> BoardWith(int count) {
        // The returned list is meant to be the whole board, so a count over it misses no stack
        // that the relief could have taken.
        ClearBoard();
        std::vector<TilesHolder*> stacks;
        const auto& cells = Layout().cells;
        // B and R take turns, B first, so stacks next to each other in the list differ. A count
        // above the layout's number of cells quietly yields fewer stacks, so check the returned
        // size before relying on a large count.
        for (int k = 0; k < count && k < static_cast<int>(cells.size()); ++k)
            stacks.push_back(Place(cells[static_cast<size_t>(k)], Run(k % 2 ? R : B, 3)));
        return stacks;
    }
    /// A stack on every free cell.
    std::vector<TilesHolder*> FullBoard() {
        ClearBoard();
        std::vector<TilesHolder*> stacks;
        // The tag is what marks a cell as free, so cells without it are skipped and the list may
        // be shorter than the layout.
        for (scenes::Hex h : Layout().cells)
            if (Cell(h)->CompareTag(kGroundTileTag)) stacks.push_back(Place(h, Run(G, 2)));
        return stacks;
    }
    // Reads the flag through each pointer, so call it while the stacks' scene is still loaded, not
    // after a reload.
    static int Hammered(const std::vector<TilesHolder*>& stacks) {
        return static_cast<int>(std::count_if(stacks.begin(), stacks.end(),
                                              [](TilesHolder* s) { return s->hammered(); }));
    }
    /// The relief's moment: 1 s of game time after the revive.
    void PastRelief() { Advance(1.1); }
};

// The price the skip button must show and charge at a level.
struct SkipCase {
    int level;
    int price;
};

// The rows pin the price at 100 for level 1, 200 for level 2 and 300 for levels 3, 4 and 9, so it
// stops rising at the third.
TEST_F(ReviveSkipRetry, SkipChargesItsPriceOnceAndLoadsTheNextLevel) {
    for (const SkipCase c : {SkipCase{1, 100}, SkipCase{2, 200}, SkipCase{3, 300}, SkipCase{4, 300},
                             SkipCase{9, 300}}) {
        SCOPED_TRACE(c.level);
        StartWithCash(c.level, 1000);
        EXPECT_EQ(gm().skipButtonText->text, std::to_string(c.price));
        FailToPanel();
        EXPECT_EQ(Click("SkipButton"), UiActionResult::Done);
        // The second tap falls while the next level is still loading. On level 2 the cash must
        // read 800, not 600, and the stored level 3, not 4.
        Click("SkipButton");
        EXPECT_EQ(StoredCash(), 1000 - c.price);
        EXPECT_EQ(StoredLevel(), c.level + 1);
        EXPECT_TRUE(gm().loadingScreen->activeSelf());
        ASSERT_TRUE(UntilReloaded());
        EXPECT_EQ(gm().levelNo, c.level + 1);
        // Read again after the load, because the new level must start without charging the price a
        // second time.
        EXPECT_EQ(StoredCash(), 1000 - c.price);
    }
}

TEST_F(ReviveSkipRetry, SkipWithTooLittleCashOpensTheShopAndSpendsNothing) {
    // One short of level 2's price of 200, the closest balance that must be refused.
    StartWithCash(2, 199);
    FailToPanel();
    Click("SkipButton");
    EXPECT_TRUE(gm().shopPanel->activeSelf());
    // A load would follow its click after about a second, so this wait gives a wrongly started one
    // time to show itself before the checks.
    Advance(1.5);
    EXPECT_EQ(StoredCash(), 199);
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_FALSE(gm().loadingScreen->activeSelf());
    Click("ShopPanelCrossButton");
    EXPECT_FALSE(gm().shopPanel->activeSelf());
}

// A balance and whether it is enough for the revive.
struct CashReviveCase {
    int cash;
    bool revived;
};

// 249 and 250 sit on either side of the price. The accepted case ends with 250 - 250 = 0, and the
// refused one keeps its 249, stays failed and gets the shop opened over the panel.
TEST_F(ReviveSkipRetry, CashReviveSpendsTwoHundredFiftyFirstAndIsRefusedBelowIt) {
    for (const CashReviveCase c : {CashReviveCase{249, false}, CashReviveCase{250, true}}) {
        SCOPED_TRACE(c.cash);
        StartWithCash(1, c.cash);
        const auto stacks = BoardWith(5);
        FailToPanel();
        EXPECT_EQ(Click("ReviveButton"), UiActionResult::Done);
        EXPECT_EQ(StoredCash(), c.revived ? 0 : 249);
        EXPECT_EQ(gm().fail, !c.revived);
        EXPECT_EQ(gm().retryPanel->activeSelf(), !c.revived);
        EXPECT_EQ(gm().shopPanel->activeSelf(), !c.revived);
        // Waited out in the refused case too, so that zero hammered stacks means no relief came,
        // not that it was still pending.
        PastRelief();
        // The remote settings' built-in two stacks.
        EXPECT_EQ(Hammered(stacks), c.revived ? 2 : 0);
    }
}

TEST_F(ReviveSkipRetry, OneRevivePerLevelTheNextFailOffersItGreyedOut) {
    StartWithCash(1, 1000);
    BoardWith(4);
    FailToPanel();
    Click("ReviveButton");
    // 1000 - 250. What is left would pay for three more revives, so the refusals below cannot come
    // from a lack of cash.
    EXPECT_EQ(StoredCash(), 750);
    FailToPanel();
    EXPECT_EQ(Click("ReviveButton"), UiActionResult::NotInteractable);
    EXPECT_EQ(Click("ReviveAdButton"), UiActionResult::NotInteractable);
    // Calling the method directly goes round the greyed-out button: the limit of one revive has to
    // hold in the method itself, not just in the widget.
    gm().revive_with_Coins();
    EXPECT_EQ(StoredCash(), 750);
    EXPECT_TRUE(gm().fail);
    EXPECT_EQ(Click("RestartButton"), UiActionResult::Done) << "the way on stays open";
}

// The expected removals are the smaller of noStacksOnRevive and the stacks at rest. Five stacks
// with one busy leave four, so 3 go; four with one busy leave exactly 3; two at rest with 3 asked
// for give 2.
struct ReliefCase {
    int stacks;
    int noStacksOnRevive;
    bool oneBusy;
    int removed;
};

TEST_F(ReviveSkipRetry, VideoReviveRemovesThatManyDistinctStacksAmongThoseAtRest) {
    const std::vector<ReliefCase> cases = {
        {5, 3, true, 3}, {4, 3, true, 3}, {2, 3, false, 2}, {1, 3, false, 1}, {3, 0, false, 0}};
    for (const ReliefCase& c : cases) {
        // Several seeds vary the random choice. With three stacks at rest and three to remove, a
        // stack picked twice would leave the count at 2 and fail the case.
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.stacks << " stacks, " << c.noStacksOnRevive
                                              << " to remove, seed " << seed);
            StartWithCash(1, 0, seed);
            const auto stacks = BoardWith(c.stacks);
            // Set after the level has started, so it replaces the value that this GameManager came
            // up with.
            gm().No_Stacks_On_Revive = c.noStacksOnRevive;
            // Marks the first stack as being in the middle of a merge. The relief must pass it by,
            // which is checked at the end of the case.
            if (c.oneBusy) stacks.front()->isMerging = true;
            FailToPanel();
            ScriptVideos(Answer::Completed);
            EXPECT_EQ(Click("ReviveAdButton"), UiActionResult::Done);
            Frames(1);
            EXPECT_EQ(RequestsAt("RV", Corvanta::Placeholders::Revive), 1);
            EXPECT_FALSE(gm().fail);
            EXPECT_FALSE(gm().retryPanel->activeSelf());
            // The two waits bracket the relief: 0.9 s plus the frame above is still short of 1 s,
            // and another 0.2 s is past it.
            Advance(0.9);
            EXPECT_EQ(Hammered(stacks), 0) << "1 s after the revive";
            Advance(0.2);
            EXPECT_EQ(Hammered(stacks), c.removed);
            if (c.oneBusy) {
                EXPECT_FALSE(stacks.front()->hammered());
            }
            EXPECT_TRUE(gm().tileHolders.empty());
        }
    }
}

// The revive field is a button's name, except for "plain", which selects a direct call of
// ReviveButtonPressed.
struct FullBoardCase {
    const char* revive;
    int noStacksOnRevive;
    int removed;
};

// With 0 stacks asked for, one is still removed, because a revived player with no free cell could
// not place anything. With 2 asked for, the count stays 2 and no extra one is added.
TEST_F(ReviveSkipRetry, ReviveOnAFullBoardAlwaysLeavesAFreeCell) {
    for (const FullBoardCase c :
         {FullBoardCase{"ReviveAdButton", 0, 1}, FullBoardCase{"plain", 2, 2}}) {
        SCOPED_TRACE(c.revive);
        StartWithCash(1, 0);
        const auto stacks = FullBoard();
        // Without a full board the case would prove nothing, so the test stops here if a cell is
        // free.
        ASSERT_FALSE(gm().HasFreeCell());
        gm().No_Stacks_On_Revive = c.noStacksOnRevive;
        FailToPanel();
        ScriptVideos(Answer::Completed);
        if (std::string(c.revive) == "plain")
            gm().ReviveButtonPressed();
        else
            Click(c.revive);
        Frames(1);
        EXPECT_FALSE(gm().fail);
        PastRelief();
        EXPECT_EQ(Hammered(stacks), c.removed);
        EXPECT_TRUE(gm().HasFreeCell());
    }
}

// The counterpart of the full board case: five stacks leave free cells, so this revive only lifts
// the fail and hammers nothing. Its video is also requested at the Reward placement, not at
// Revive.
TEST_F(ReviveSkipRetry, PlainVideoReviveLeavesABoardWithRoomAsItIs) {
    StartWithCash(1, 0);
    const auto stacks = BoardWith(5);
    FailToPanel();
    ScriptVideos(Answer::Completed);
    gm().ReviveButtonPressed();
    EXPECT_EQ(ByteBrewController::Instance->CurrentOpenedScreen, CurrentScreen::LevelFailPanel);
    Frames(1);
    EXPECT_FALSE(gm().fail);
    EXPECT_FALSE(gm().retryPanel->activeSelf());
    EXPECT_EQ(RequestsAt("RV", Corvanta::Placeholders::Reward), 1);
    PastRelief();
    EXPECT_EQ(Hammered(stacks), 0);
}

TEST_F(ReviveSkipRetry, AReviveVideoThatReportsBackAfterItsSceneHasGoneIsDropped) {
    StartWithCash(1, 0);
    FailToPanel();
    // The answer comes a second after the request, which leaves time for the reload to remove the
    // scene that asked.
    ScriptVideos(Answer::Completed, 1.0);
    Click("ReviveAdButton");
    ReloadNow();
    // Runs well past the moment of the late answer, so its effect on the new level, if it had one,
    // would be visible.
    Advance(2.5);
    EXPECT_FALSE(gm().fail);
    EXPECT_FALSE(gm().retryPanel->activeSelf()) << "the new level is left alone";
}

TEST_F(ReviveSkipRetry, RestartReloadsTheSameLevelOnceASecondLater) {
    StartWithCash(4, 100);
    FailToPanel();
    const double tapped = Now();
    EXPECT_EQ(Click("RestartButton"), UiActionResult::Done);
    Click("RestartButton");
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    // Taken before the load, so it refers to the old scene's GameManager. It must still be set
    // 0.95 s after the tap, just before the load is due.
    engine::Ref<GameManager> before = GameManager::instance;
    AdvanceTo(tapped + 0.95);
    EXPECT_TRUE(before);
    ASSERT_TRUE(UntilReloaded());
    EXPECT_EQ(gm().levelNo, 4);
    EXPECT_EQ(StoredLevel(), 4);
    EXPECT_EQ(StoredCash(), 100);
    EXPECT_FALSE(gm().fail);
    // Long enough for a load queued by the second tap to happen after the first.
    Advance(2);
    EXPECT_TRUE(GameManager::instance) << "one restart, one load";
}

TEST_F(ReviveSkipRetry, PauseRestartReportsTheLevelAsLeftAndReloadsAfterThePanelCloses) {
    StartWithCash(4, 100);
    AdsStrategy& s = byteBrewConfig::Instance->AdsStrategy;
    s.LevelBaseStrategy = true;
    s.LBStartValue = 3;
    s.LBSequence = 1;
    Advance(0.2);  // Firebase is ready
    gm().settingsPanel->SetActive(true);
    // Drops what the level's start reported, so the first record left belongs to the restart.
    support::FirebaseEvents().ClearRecords();
    const double tapped = Now();
    EXPECT_EQ(Click("ReloadButton"), UiActionResult::Done);
    Click("ReloadButton");
    EXPECT_EQ(RequestsAt("Inter", Corvanta::Placeholders::LevelFailed), 1);
    EXPECT_TRUE(log_.Contains("LevelFailAdShowing   True   True"));
    // The level's report, and the interstitial's own ad report beside it.
    const auto& records = support::FirebaseEvents().records();
    // Asserted before front() is read, since front() on an empty vector is undefined. The count is
    // a lower bound because the ad's own report may be there as well.
    ASSERT_GE(records.size(), 1u);
    EXPECT_EQ(records.front().parameters.back().second, "NotApplicable");
    // Slide 0.5 s, fade 0.5 s, then the loading screen and 1 s to the load.
    AdvanceTo(tapped + 0.9);
    EXPECT_TRUE(gm().settingsPanel->activeSelf());
    AdvanceTo(tapped + 1.15);
    EXPECT_FALSE(gm().settingsPanel->activeSelf());
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    ASSERT_TRUE(UntilReloaded());
    // 0.5 s slide, 0.5 s fade and 1 s of loading screen add up to 2 s, so an earlier reload would
    // have skipped one of them.
    EXPECT_GT(Now(), tapped + 2.0);
    EXPECT_EQ(gm().levelNo, 4);
}

TEST_F(ReviveSkipRetry, FreeCashPaysFiftyForEveryWatchedVideo) {
    StartWithCash(2, 100);
    OpenBoard();  // the intro hides the button until it ends
    // The failing video comes first, while the balance is still a known 100, to show that the
    // click by itself pays nothing.
    support::NoVideos();
    ASSERT_EQ(Click("Free_Coins_btn"), UiActionResult::Done);
    Frames(2);
    EXPECT_EQ(StoredCash(), 100) << "no video, no cash";
    ScriptVideos(Answer::Completed);
    Click("Free_Coins_btn");
    Frames(1);
    Click("Free_Coins_btn");
    Frames(1);
    // 100 + 2 * 50, so the button pays again for a second video in the same level.
    EXPECT_EQ(StoredCash(), 200);
}

}  // namespace
