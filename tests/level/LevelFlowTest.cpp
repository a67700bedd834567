/// @file LevelFlowTest.cpp
/// The win and fail paths, the rating prompt, moving on, the goal bar and
/// the developer keys of the level controller.
#include <string>
#include <vector>

#include "analytics/byteBrewConfig.h"
#include "board/GameFixture.h"
#include "level/CountDownTimer.h"
#include "platform/engine/input/Input.h"
#include "services/GooglePlayReviewManager.h"
#include "support/Analytics.h"
#include "support/Services.h"

namespace {

using namespace fixture;

// Calls the level controller's own methods and developer keys on a loaded scene, then checks its
// flags, panels, stored progress, log and analytics. Win and Retry take effect about a second
// after the call, so the tests look shortly before and shortly after that moment, and some make a
// second call in between. Loops that need a clean level call StartLevel for each case; the others
// change fields on one running level and compare with a value taken beforehand. Where a list of
// events is compared as a whole, records from the level's start must be kept out of it.
class LevelFlow : public GameFixture {
protected:
    std::vector<std::string> AnalyticsNames() { return analytics().Names(); }
    int FirebaseCount(std::string_view name) {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of events with this name.
        for (const auto& e : support::FirebaseEvents().records()) n += e.name == name;
        return n;
    }
};

TEST_F(LevelFlow, WinAndFailExcludeEachOther) {
    // A win reached while the fail delay runs is ignored.
    StartLevel(2);
    gm().Retry(false);
    Advance(0.5);
    gm().Win();
    // A win takes about one second to be logged and three more to open its panel, so one that got
    // through would be visible by now.
    Advance(5);
    EXPECT_FALSE(gm().win);
    EXPECT_FALSE(log_.Contains("Win"));
    EXPECT_TRUE(gm().retryPanel->activeSelf());
    EXPECT_FALSE(gm().winPanel->activeSelf());

    // A fail reported after a win is ignored.
    StartLevel(2);
    log_.Clear();
    gm().Win();
    // Inside the first second: the win has been accepted but not yet logged, and it must already
    // shut out the fail.
    Advance(0.5);
    gm().Retry(false);
    Advance(5);
    EXPECT_FALSE(gm().fail);
    EXPECT_FALSE(log_.Contains("Retry"));
    EXPECT_FALSE(gm().retryPanel->activeSelf());
    EXPECT_TRUE(gm().winPanel->activeSelf());
}

// One way to fail and how each receiver names it: the panel text with its leading space, the two
// analytics events and the reason sent to Firebase. The names differ between them, as in " OUT OF
// SPACE" against "OutOfMoves".
struct FailCase {
    bool outOfTime;
    const char* reason;
    const char* event;
    const char* progression;
    const char* firebaseReason;
};

TEST_F(LevelFlow, FailPanelShowsReasonLevelAndMissingTilesAndReportsTheFailureOnce) {
    for (const FailCase& c :
         {FailCase{false, " OUT OF SPACE", "level_fail_space", "FailedSpace", "OutOfMoves"},
          FailCase{true, " OUT OF TIME", "level_fail_time", "FailedTime", "OutOfTime"}}) {
        SCOPED_TRACE(c.reason);
        StartLevel(3);
        Frames(1);  // the offer reports the level start
        // Has to follow the frame above, or the report of the level's start would end up in the
        // exact list compared below.
        analytics().ClearRecords();
        support::FirebaseEvents().ClearRecords();
        gm().slider->SetValue(85);  // goal 120
        gm().Retry(c.outOfTime);
        // A second report while the first is still waiting for its panel must add no log entry and
        // no event.
        gm().Retry(c.outOfTime);
        // 0.9 s and then 1.1 s after the fail lie on either side of the one-second delay before
        // the panel.
        Advance(0.9);
        EXPECT_FALSE(gm().retryPanel->activeSelf());
        Advance(0.2);
        EXPECT_TRUE(gm().retryPanel->activeSelf());
        EXPECT_EQ(gm().levelFailReason->text, c.reason);
        // The goal of 120 less the 85 on the bar leaves 35 tiles.
        EXPECT_EQ(gm().remaining_Target_text->text, "35");
        EXPECT_EQ(gm().Level_No_For_Revive_Screen->text, "Level 3");
        EXPECT_EQ(gm().levelFailButton2.get(), &gm().reviveButton->gameObject());
        EXPECT_FALSE(gm().countDownTimer->isCounting);
        EXPECT_EQ(log_.Count("Retry"), 1);
        EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"level_ad", c.event, c.progression}));
        ASSERT_EQ(FirebaseCount("LevelFailed"), 1);
        EXPECT_EQ(support::FirebaseEvents().records().back().parameters.back().second,
                  c.firebaseReason);
    }
}

TEST_F(LevelFlow, WinShowsConfettiAtOnceAndThePanelThreeSecondsLaterInRealTime) {
    // At a scale of 0.1, one second of game time takes ten real ones. The same waits pass at both
    // scales only if the delays run on real time.
    for (float scale : {1.0f, 0.1f}) {
        SCOPED_TRACE(scale);
        StartLevel(4);
        Frames(1);  // the offer reports the level start
        analytics().ClearRecords();
        // The highest unlocked level equals the one being played, so winning it has to raise the
        // value to 5.
        engine::PlayerPrefs::SetInt("UnlockLevel", 4);
        engine::Time::SetTimeScale(scale);
        gm().Win();
        Advance(0.95);
        EXPECT_FALSE(log_.Contains("Win"));
        Advance(0.1);
        EXPECT_TRUE(log_.Contains("Win"));
        EXPECT_TRUE(gm().confetti->activeSelf());
        EXPECT_FALSE(gm().RemoveAdsPanel->activeSelf());
        EXPECT_EQ(AnalyticsNames(),
                  (std::vector<std::string>{"level_ad", "level_complete", "Completed"}));
        EXPECT_EQ(FirebaseCount("LevelComplete"), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockLevel"), 5);
        // 0.95 + 0.1 + 2.9 = 3.95 s after the call, just short of the panel, which opens at 4 s:
        // one second to the logged win and three more. The next step reaches 4.1 s.
        Advance(2.9);
        EXPECT_FALSE(gm().winPanel->activeSelf());
        Advance(0.15);
        EXPECT_TRUE(gm().winPanel->activeSelf());
        // The scale is shared by the whole process, so it is put back before the next round loads
        // its level.
        engine::Time::SetTimeScale(1);
        log_.Clear();
        support::FirebaseEvents().ClearRecords();
    }
}

TEST_F(LevelFlow, WinGoesOnPastAStoreReviewThatNeverCallsBackAndWaitsForTheInGameDialog) {
    // Rewrites the services' configuration, so it has to be called before StartLevel, where the
    // services read it. The flag chooses between the store's own review flow and the in-game
    // dialog, both asked for at level 3.
    const auto reviewAtLevel3 = [](bool storeFlowDirectly) {
        support::UseAdsConfig([storeFlowDirectly](nlohmann::json& doc) {
            doc["Configs"]["Config"]["SDKEnableInAppReview"] = true;
            doc["Configs"]["Config"]["UserReviewLevelNo"] = 3;
            doc["Configs"]["Config"]["byPassCutomRateUsDialog"] = storeFlowDirectly;
        });
    };
    // The store's own review flow: nothing reports back, the panel opens anyway.
    reviewAtLevel3(true);
    StartLevel(3);
    gm().Win();
    Advance(1.1);
    EXPECT_EQ(GooglePlayReviewManager::Instance()->storeReviewRequests(), 1);
    EXPECT_TRUE(log_.Contains("Win"));
    Advance(3.1);
    EXPECT_TRUE(gm().winPanel->activeSelf());

    // The in-game dialog calls back when closed.
    reviewAtLevel3(false);
    StartLevel(3);
    log_.Clear();
    Corvanta* services = Corvanta::Instance();
    engine::GameObject* dialog = engine::GameObject::Create("RateUsDialog");
    // Created hidden, so that finding it active later proves the win path opened it.
    dialog->SetActive(false);
    services->RateUsDialog = dialog;
    gm().Win();
    // Twice the second after which a win is normally logged, so the missing entry means that the
    // win is waiting for the dialog.
    Advance(2);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FALSE(log_.Contains("Win"));
    // Called here in place of a player closing the dialog. The win goes on within this call, with
    // no frame in between.
    gm().AfterRateUsPanelClosed();
    EXPECT_TRUE(log_.Contains("Win"));
}

TEST_F(LevelFlow, GoalBarCountsEveryClearedTileUpToTheGoalAndWinsWhenFull) {
    StartLevel(1);
    gm().IncreaseLevelSlider(10);
    Advance(0.2);
    gm().IncreaseLevelSlider(12);  // lands while the first fill is still running
    Advance(1);
    // 10 + 12 = 22, although the first fill had run for only 0.2 s. Adding the 12 to the
    // half-filled bar instead of to the first target would lose tiles.
    EXPECT_EQ(gm().slider->value(), 22);
    EXPECT_EQ(gm().sliderValueText->text, "22");
    EXPECT_FALSE(gm().win);

    StartLevel(0);  // goal 30
    gm().slider->SetValue(25);
    gm().IncreaseLevelSlider(10);
    Advance(1);
    // 25 + 10 would be 35, but the bar stops at the goal of 30, and being full is what wins the
    // level.
    EXPECT_EQ(gm().slider->value(), 30);
    EXPECT_TRUE(gm().win);
}

struct MonumentCase {
    int level;
    bool testing;
    bool offered;
};

TEST_F(LevelFlow, MonumentIsOfferedAfterEvenLevelsUpTo18AndNextLoadsTheFollowingLevel) {
    StartLevel(1);
    for (const MonumentCase c :
         {MonumentCase{2, false, true}, MonumentCase{4, false, true}, MonumentCase{5, false, false},
          MonumentCase{18, false, true}, MonumentCase{20, false, false},
          MonumentCase{0, false, false}, MonumentCase{5, true, true}}) {
        SCOPED_TRACE(c.level);
        // The fields are changed on the running level with no reload, since the answer depends
        // only on them. Level 0 is even yet gets no offer, 20 lies past the last one, and the
        // testing flag lets the odd level 5 through.
        gm().levelNo = c.level;
        gm().testingGame = c.testing;
        EXPECT_EQ(gm().OffersMonument(), c.offered);
    }

    StartLevel(5);
    // This reference turns empty when the old manager is destroyed, which is how the test notices
    // the reload. gm() could not show it, because it also works on the new scene.
    engine::Ref<GameManager> before = GameManager::instance;
    gm().Next();
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    // The new level is stored at once, while the old scene stays up for about another second
    // behind the loading screen.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_clevel"), 6);
    Advance(0.9);
    EXPECT_TRUE(before);
    Advance(0.5);
    EXPECT_FALSE(before) << "the gameplay scene was loaded again";
    EXPECT_EQ(gm().levelNo, 6);
}

// The two flags choose the rule, level based or hybrid, and with both off nothing is asked for. As
// an example, start 3 and step 2 at level 5 gives 5 - 3 = 2, a multiple of the step, so an ad is
// due.
struct InterstitialCase {
    bool levelBased;
    bool hybrid;
    int start;
    int step;
    int level;
    bool asked;
};

TEST_F(LevelFlow, LevelEndInterstitialFollowsTheRemoteStrategy) {
    const std::vector<InterstitialCase> cases = {
        {true, false, 3, 2, 3, true},  {true, false, 3, 2, 5, true}, {true, false, 3, 2, 4, false},
        {true, false, 3, 2, 2, false}, {true, false, 3, 0, 3, true}, {true, false, 3, 0, 5, false},
        {true, false, 3, -1, 8, true}, {false, true, 2, 1, 4, true}, {false, false, 1, 1, 4, false},
    };
    StartLevel(1);
    Frames(1);  // the services start and open their gates
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << "/" << c.step << " level " << c.level);
        AdsStrategy& s = byteBrewConfig::Instance->AdsStrategy;
        s.LevelBaseStrategy = c.levelBased;
        s.HybridTimerBaseStrategy = c.hybrid;
        // Both rules get the same numbers, so a row checks whichever rule its flags turn on.
        s.LBStartValue = s.HBLevelStartValue = c.start;
        s.LBSequence = s.HBLevelSequence = c.step;
        gm().levelNo = c.level;
        // All cases share one loaded level and the requests add up, so each case is judged by the
        // difference.
        const size_t before = support::AdRequestCount();
        // The result is false whether or not an ad was due, so only the request count below tells
        // the cases apart.
        EXPECT_FALSE(gm().LevelEndInterstitial(Corvanta::Placeholders::LevelComplete,
                                               CurrentScreen::LevelCompletePanel,
                                               "LevelCompleteAdShowing   "))
            << "no interstitial is ever loaded yet";
        EXPECT_EQ(support::AdRequestCount() - before, c.asked ? 1u : 0u);
    }
    EXPECT_TRUE(log_.Contains("LevelCompleteAdShowing   True   False"));
}

struct KeyCase {
    engine::Key key;
    bool dev;
};

TEST_F(LevelFlow, DeveloperKeysWorkOnlyWithTheDeveloperFlag) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        StartLevel(3);  // a new engine: every process-wide switch starts off
        DevMode::SetEnabled(dev);
        engine::PlayerPrefs::SetInt("UnlockLevel", 3);
        // Set away from 1 so that the T key, which restores normal speed, has something to change.
        engine::Time::SetTimeScale(0.5f);
        auto tap = [this](engine::Key k) {
            engine::Input::Current().InjectKeyTap(k);
            Frames(2);
        };
        tap(engine::Key::T);
        EXPECT_EQ(engine::Time::timeScale(), dev ? 1.f : 0.5f);
        tap(engine::Key::Q);
        EXPECT_EQ(gm().confetti->activeSelf(), dev);
        // With the flag on, the confetti is showing from the Q key and W has to hide it; with the
        // flag off, it was never shown.
        tap(engine::Key::W);
        EXPECT_FALSE(gm().confetti->activeSelf());
        tap(engine::Key::P);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("UnlockLevel"), !dev) << "P wipes progress";
        engine::Ref<GameManager> before = GameManager::instance;
        tap(engine::Key::L);
        EXPECT_EQ(Preferences::Instance().CurrentLevel(), dev ? 4 : 3);
        Frames(2);
        EXPECT_EQ(static_cast<bool>(before), !dev) << "L reloads the scene";
        EXPECT_EQ(gm().levelNo, dev ? 4 : 3);
        // Taken again because L may have replaced the manager. The old reference would then be
        // empty already, and the check on R would pass by itself.
        before = GameManager::instance;
        tap(engine::Key::R);
        Frames(2);
        EXPECT_EQ(static_cast<bool>(before), !dev) << "R reloads the scene";
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(LevelFlow, DeveloperReloadKeyReloadsTheSceneOnceWhateverStandsOnTheBoard) {
    StartLevel(3);
    DevMode::SetEnabled(true);
    ClearBoard();
    int placed = 0;
    for (const scenes::Hex& h : Layout().cells) {
        if (placed == 4) break;
        // Locked cells are passed over, so all four stacks stand on cells that are open from the
        // start.
        if (h == Layout().lock1 || h == Layout().lock2) continue;
        Place(h, {placed, placed});  // a colour each: nothing passes
        ++placed;
    }
    // Stops a layout with fewer than four open cells from quietly weakening the test.
    ASSERT_EQ(placed, 4);
    int loads = 0;
    // Added after StartLevel, so the first load is not counted. A count is needed because an
    // emptied reference cannot tell one reload from two.
    engine().scenes().AddSceneLoadedListener([&](const engine::SceneInfo&) { ++loads; });
    engine::Input::Current().InjectKeyTap(engine::Key::R);
    // More frames than a single reload needs, so that a second load set off by the same key press
    // would be counted too.
    Frames(5);
    EXPECT_EQ(loads, 1);
}

TEST_F(LevelFlow, LevelStartAndEndReportTheLevelAndItsTimeRoundedToEven) {
    StartLevel(1);
    gm().OnNewLevelStart();
    // Compared before any frame is run, since the first frame adds the level's own start report
    // and the list would no longer match.
    ASSERT_EQ(AnalyticsNames(), (std::vector<std::string>{"level_start", "Started"}));
    EXPECT_EQ(analytics().records()[0].Param("level_ID"), "1");
    EXPECT_EQ(analytics().records()[0].Param("environment"), "LVL");
    EXPECT_EQ(analytics().records()[1].Param("stage"), "1");
    // Exact halves go to the even second: 36.5 becomes 36 and 37.5 becomes 38. Rounding halves up
    // would turn 36.5 into 37.
    for (auto [elapsed, shown] :
         {std::pair{36.5, "36"}, std::pair{37.5, "38"}, std::pair{37.2, "37"}}) {
        // levelTime is the moment the level began. Moving it back by the elapsed time gives the
        // wanted duration without waiting for it.
        ByteBrewController::Instance->levelTime =
            static_cast<float>(engine::Time::time() - elapsed);
        EXPECT_EQ(ByteBrewController::Instance->CompletionTime(), shown);
    }
}

}  // namespace
