/// @file AdBreakTest.cpp
/// Ad breaks on the real Game scene: which levels have them, the poll and
/// its conditions, the countdown card, the remove-ads dialog every n-th
/// break and its three ways out, and the breaks that must not end in an ad.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"
#include "analytics/byteBrewConfig.h"
#include "board/GameFixture.h"
#include "level/AdBreakHandler.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/AdScreen.h"
#include "scenes/AdBreakPanels.h"
#include "support/Services.h"

using namespace fixture;

namespace {

class AdBreaks : public GameFixture {
protected:
    /// Level `level` with a timer strategy of `gap` seconds, the player past
    /// the ad-break start level, and the last ad long ago. The handler
    /// starts on the first frame.
    void Play(int level = 3, int gap = 10, int session = 2,
              const std::function<void(AdsStrategy&, GeneralData&)>& change = {}) {
        Preferences::Set(Preferences::kUnlockLevel, level);
        StartLevel(level);
        byteBrewConfig& config = *byteBrewConfig::Instance;
        config.AdsStrategy = AdsStrategy{};
        config.AdsStrategy.TBTimerValue = gap;
        config.GeneralData = GeneralData{};
        if (change) change(config.AdsStrategy, config.GeneralData);
        Frames(1);
        // The facade sets both when it starts, on that first frame.
        Corvanta& facade = *Corvanta::Instance();
        facade.SDKsessionNumber = session;
        facade.lastAdShownTime = engine::Clock::Now() - std::chrono::hours(1);
    }
    AdBreakHandler& Handler() { return *engine().world().FindObjectOfType<AdBreakHandler>(); }
    bool CardUp() { return Handler().adBreakPanel->activeSelf(); }
    bool DialogUp() { return Handler().adBreakPanel_With_Inapps->activeSelf(); }
    std::string Label() { return Handler().countdownText->text; }
    /// Runs to just after the `n`-th poll of a loop started at scene start.
    void ToPoll(int n) { AdvanceTo(25.0 * n + 0.05); }
    int BreakAds() { return support::AdRequestsAt("Inter", CorvantaPlaceholders::GamePlay); }
    void CloseAd() {
        ASSERT_TRUE(sdk::AdScreen::Current());
        sdk::AdScreen::Close();
        Frames(2);
    }
};

TEST_F(AdBreaks, TheRemoteStrategyDecidesWhetherALevelHasBreaksAndHowFarApart) {
    struct Case {
        const char* name;
        int level;
        bool timer, hybrid, hybridTimer;
        int expectedGap;  // 0: no ad breaks on this level
    };
    const Case cases[] = {
        {"timer strategy", 3, true, false, false, 40},
        {"timer first even with hybrid on", 3, true, true, true, 40},
        {"hybrid timer", 3, false, true, true, 70},
        {"hybrid without its timer", 3, false, true, false, 0},
        {"neither", 3, false, false, false, 0},
        {"below TBStartValue, timer only", 1, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.level, 10, 2, [&](AdsStrategy& s, GeneralData&) {
            s.TimerBaseStrategy = c.timer;
            s.TBStartValue = 2;
            s.TBTimerValue = 40;
            s.HybridTimerBaseStrategy = c.hybrid;
            s.HBTimerAdEnabled = c.hybridTimer;
            s.HBTimerStartValue = 1;
            s.HBTimerValue = 70;
        });
        EXPECT_EQ(Handler().loopRunning(), c.expectedGap != 0);
        if (c.expectedGap) {
            EXPECT_EQ(Handler().AdBreakTimeGap, c.expectedGap);
        }
        EXPECT_EQ(log_.Contains(AdBreakHandler::kNoAdBreaks), c.expectedGap == 0);
    }
}

TEST_F(AdBreaks, TheLoopPollsEvery25SecondsAndAnnouncesABreakWithACountdownInGameTime) {
    Play();
    EXPECT_TRUE(log_.Contains(AdBreakHandler::kLoopStarted));
    EXPECT_TRUE(log_.Contains(std::string(AdBreakHandler::kIsLevelPaused) + "False"));
    AdvanceTo(24.9);
    EXPECT_FALSE(CardUp());
    ToPoll(1);
    ASSERT_TRUE(CardUp());
    EXPECT_FALSE(Handler().loopRunning());
    EXPECT_EQ(AdBreakHandler::No_of_Ads_Break.get(), 1);
    std::vector<std::string> shown{Label()};
    for (int s = 1; s <= 5; ++s) {
        AdvanceTo(25.05 + s);
        shown.push_back(Label());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // The card went after its 5 s and the interstitial at GamePlay came up.
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(BreakAds(), 1);
    CloseAd();
    EXPECT_TRUE(Handler().loopRunning());  // waiting again, through the ad's closed callback
}

TEST_F(AdBreaks, ThePanelClosesAfterFiveRealSecondsWhateverTheTimeScale) {
    Play();
    ToPoll(1);
    ASSERT_TRUE(CardUp());
    engine::Time::SetTimeScale(0.5f);
    const double shownAt = Now();
    Advance(4.9);
    EXPECT_TRUE(CardUp());
    EXPECT_EQ(Label(), "3");  // 2.45 s of game time counted
    Advance(0.2);
    EXPECT_FALSE(CardUp());
    EXPECT_NEAR(Now() - shownAt, 5, 0.1);
    engine::Time::SetTimeScale(1);
}

TEST_F(AdBreaks, EachConditionOfThePollHoldsTheBreakBackUntilALaterPoll) {
    using Step = std::function<void(GameManager&, AdBreakHandler&)>;
    struct Case {
        const char* name;
        Step hold, release;
    };
    const auto ago = [](std::chrono::seconds s) {
        return [s](GameManager&, AdBreakHandler&) {
            Corvanta::Instance()->lastAdShownTime = engine::Clock::Now() - s;
        };
    };
    const Case cases[] = {
        {"level paused", [](GameManager& g, AdBreakHandler&) { g.pause = true; },
         [](GameManager& g, AdBreakHandler&) { g.pause = false; }},
        {"level failed", [](GameManager& g, AdBreakHandler&) { g.fail = true; },
         [](GameManager& g, AdBreakHandler&) { g.fail = false; }},
        {"level won", [](GameManager& g, AdBreakHandler&) { g.win = true; },
         [](GameManager& g, AdBreakHandler&) { g.win = false; }},
        {"an ad a moment ago", ago(std::chrono::seconds(0)), ago(std::chrono::hours(1))},
        {"level younger than the gap",
         [](GameManager&, AdBreakHandler& h) { h.AdBreakTimeGap = 40; },
         [](GameManager&, AdBreakHandler&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play();
        AdvanceTo(20);  // an ad shown now is 5 s old at the poll
        c.hold(gm(), Handler());
        ToPoll(1);
        EXPECT_FALSE(CardUp());
        EXPECT_TRUE(Handler().loopRunning());
        c.release(gm(), Handler());
        AdvanceTo(49.9);
        EXPECT_FALSE(CardUp());
        ToPoll(2);
        EXPECT_TRUE(CardUp());
    }
}

TEST_F(AdBreaks, NoBreakIsAnnouncedOnceAdsAreRemoved) {
    Play();
    Corvanta::Instance()->removeAds();
    Frames(1);
    ToPoll(3);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(AdBreakHandler::No_of_Ads_Break.get(), 0);
}

TEST_F(AdBreaks, AnUnlockedLevelBelowTheStartLevelEndsTheLoopAtTheFirstBreak) {
    Play(3);
    Preferences::Set(Preferences::kUnlockLevel,
                     FirebaseGameLogicRemoteValuesSetup::AdbreakStartLevel.get() - 1);
    ToPoll(1);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(Handler().adBreakPanel->transform().localScale().x, 0);
    EXPECT_TRUE(log_.Contains(AdBreakHandler::kBelowStartLevel));
    EXPECT_FALSE(Handler().loopRunning());
    ToPoll(4);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(AdBreakHandler::No_of_Ads_Break.get(), 0);
    EXPECT_EQ(BreakAds(), 0);
}

TEST_F(AdBreaks, ALevelThatEndsDuringTheCountdownGetsNoAdAndTheLoopWaitsAgain) {
    Play();
    ToPoll(1);
    ASSERT_TRUE(CardUp());
    gm().pause = true;  // the player opened the pause panel under the card
    Advance(5.1);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(BreakAds(), 0);
    EXPECT_FALSE(sdk::AdScreen::Current());
    EXPECT_TRUE(log_.Contains(AdBreakHandler::kLevelLeftPlay));
    EXPECT_TRUE(Handler().loopRunning());
}

TEST_F(AdBreaks, ARefusedInterstitialSendsTheLoopBackToWaiting) {
    Play(3, 10, /*session=*/1);  // GamePlay interstitials start from session 2
    ToPoll(1);
    Advance(5.1);
    EXPECT_EQ(BreakAds(), 1);
    EXPECT_FALSE(sdk::AdScreen::Current());
    EXPECT_TRUE(log_.Contains(AdBreakHandler::kAdRefused));
    EXPECT_TRUE(Handler().loopRunning());
    ToPoll(2);  // 25 s after the restart
    Advance(5.1);
    EXPECT_TRUE(CardUp());
}

TEST_F(AdBreaks, EveryNthBreakOffersTheRemoveAdsDialogInsteadOfAnAd) {
    struct Case {
        int n;
        bool dialogSwitch;
        std::vector<int> dialogBreaks;  // of breaks 1..9
    };
    const Case cases[] = {{3, true, {3, 6, 9}},
                          {0, true, {}},
                          {1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          {3, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("NoOfAdsBreak " + std::to_string(c.n));
        Play(3, 10, 1, [&](AdsStrategy&, GeneralData& g) {
            g.NoOfAdsBreak = c.n;
            g.AdsBreakDialogueShow = c.dialogSwitch;
        });
        std::vector<int> dialogs;
        for (int k = 1; k <= 9; ++k) {
            Handler().ShowAdBreak();
            Advance(5.1);
            if (DialogUp()) {
                dialogs.push_back(k);
                Handler().CloseAdBreakDialog();
            }
        }
        EXPECT_EQ(dialogs, c.dialogBreaks);
        EXPECT_EQ(AdBreakHandler::No_of_Ads_Break.get(), 9);
    }
}

class AdBreakDialog : public AdBreaks {
protected:
    /// The first break, with the dialog on every break.
    void ToDialog() {
        Play(3, 10, 2, [](AdsStrategy&, GeneralData& g) {
            g.NoOfAdsBreak = 1;
            g.AdsBreakDialogueShow = true;
        });
        ToPoll(1);
        Advance(5.1);
        ASSERT_TRUE(DialogUp());
        ASSERT_FALSE(Handler().loopRunning());
        EXPECT_EQ(BreakAds(), 0);
    }
};

TEST_F(AdBreakDialog, ILikeAdsShowsTheInterstitialAndTheLoopWaitsForItToClose) {
    ToDialog();
    ASSERT_EQ(engine::ui::ClickButton(scenes::kILikeAdsButtonName),
              engine::ui::UiActionResult::Done);
    Frames(2);
    EXPECT_FALSE(DialogUp());
    EXPECT_EQ(BreakAds(), 1);
    EXPECT_FALSE(Handler().loopRunning());
    CloseAd();
    EXPECT_TRUE(Handler().loopRunning());
}

TEST_F(AdBreakDialog, CloseControlClosesTheDialogAndTheLoopWaitsAgain) {
    ToDialog();
    engine::ui::ClickButton(scenes::kAdBreakDialogCloseName);
    EXPECT_FALSE(DialogUp());
    EXPECT_EQ(BreakAds(), 0);
    EXPECT_TRUE(Handler().loopRunning());
}

TEST_F(AdBreakDialog, RemoveAdsBuysThroughTheShopAndClosesWhenThePurchaseEnds) {
    std::vector<std::string> places;
    bool inProgress = false;
    const auto shop = [&](AdBreakHandler& handler) {
        handler.startNoAdsPurchase = [&](std::string_view place) {
            places.emplace_back(place);
            inProgress = true;
            return true;
        };
        handler.noAdsPurchaseInProgress = [&] { return inProgress; };
    };
    // Cancelled or failed: the dialog goes and the breaks go on.
    ToDialog();
    shop(Handler());
    engine::ui::ClickButton(scenes::kAdBreakRemoveAdsButtonName);
    EXPECT_EQ(places, (std::vector<std::string>{"AdsBreak"}));
    Frames(3);
    EXPECT_TRUE(DialogUp());  // the store's own sheet is over it meanwhile
    engine::ui::ClickButton(scenes::kAdBreakRemoveAdsButtonName);
    EXPECT_EQ(places.size(), 1u);  // one purchase at a time
    inProgress = false;
    Frames(1);
    EXPECT_FALSE(DialogUp());
    EXPECT_TRUE(Handler().loopRunning());

    // Bought: the dialog goes and there are no more breaks.
    ToDialog();
    shop(Handler());
    engine::ui::ClickButton(scenes::kAdBreakRemoveAdsButtonName);
    Frames(2);
    Corvanta::Instance()->removeAds();
    inProgress = false;
    Frames(1);
    EXPECT_FALSE(DialogUp());
    EXPECT_FALSE(Handler().loopRunning());
    EXPECT_TRUE(log_.Contains(AdBreakHandler::kAdsRemovedEnd));

    // No shop to buy from: the dialog does not stay up for good.
    Preferences::Set(Preferences::kRemoveAds, 0);
    ToDialog();
    Handler().startNoAdsPurchase = nullptr;
    engine::ui::ClickButton(scenes::kAdBreakRemoveAdsButtonName);
    EXPECT_FALSE(DialogUp());
    EXPECT_TRUE(Handler().loopRunning());
}

}  // namespace
