/// @file AdFormatsTest.cpp
/// The ad-format managers over scripted network stand-ins: interstitials
/// (double ads, the second unit, MAX back-off, AdMob without retry, the
/// closed callback, the time stamps), rewarded videos and rewarded
/// interstitials (paid once and only when earned), and banners (a hide
/// during load, collapsible requests, the app-open round trip, ads removed).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "level/DevMode.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/AdScreen.h"
#include "platform/sdk/AnalyticsLog.h"
#include "services/AdReports.h"
#include "services/AdmobBanners.h"
#include "services/AdmobRVInter.h"
#include "services/AdsDevPanel.h"
#include "services/InterestitialsManager.h"
#include "services/MaxBanners.h"
#include "services/RVManager.h"
#include "services/ServicesFixture.h"

namespace {

using P = CorvantaPlaceholders;
using fixture::ServicesFixture;
using sdk::AdScreen;
using namespace std::chrono_literals;

// Builds the ad facade on scripted networks and gives the tests short ways to its managers. Tests
// edit the config first, then call Ready, then show ads and close them through AdScreen.
class AdFormats : public ServicesFixture {
protected:
    /// The facade with its first loads answered: every unit fills at once
    /// and reports on the game loop as things happen, unless the test
    /// scripted otherwise in `script` (called once the engine exists).
    Corvanta& Ready(const std::function<void()>& script = {}) {
        Corvanta& facade = Create();
        // Only the delivery is changed, since an Attempt left as it is stands for a fill. Inline
        // delivery means the answer arrives inside the call, so tests can check the result without
        // running a frame.
        sdk::Attempt fill;
        fill.delivery = sdk::Delivery::Inline;
        sdk::MaxScripts().load().SetDefault(fill);
        sdk::AdmobScripts().load().SetDefault(fill);
        sdk::ShowAnswer show;
        show.delivery = sdk::Delivery::Inline;
        sdk::MaxScripts().show().SetDefault(show.ToAttempt());
        sdk::AdmobScripts().show().SetDefault(show.ToAttempt());
        // Runs after the defaults, so whatever a test scripts here wins over them, and before the
        // first frame, so the first loads already meet it.
        if (script) script();
        Frames(1);
        // Opens the time gate between interstitials; a test about the gate sets its own value
        // afterwards.
        facade.adTimerInter = 0;
        return facade;
    }
    InterestitialsManager& inter() { return *InterestitialsManager::Instance(); }
    RVManager& rv() { return *RVManager::Instance(); }
    static std::string OnScreen() { return AdScreen::Current() ? AdScreen::Current()->unit : ""; }
    // To be called before Ready, so that the facade is created with the edited config.
    static void InterConfig(int network, bool doubleAds) {
        support::UseAdsConfig([=](nlohmann::json& doc) {
            doc["LevelComplete"]["Inter"]["Network"] = network;
            doc["LevelComplete"]["Inter"]["DoubleAds"] = doubleAds;
        });
    }
};

TEST_F(AdFormats, DoubleAdsShowTheSecondUnitAtOnceWithoutTheTimeGateAndNoCallbackOnItsClose) {
    InterConfig(1, true);
    // The clock starts at the present time and moves only when the test advances it, so the time
    // gate does not depend on how fast the test runs.
    engine::ManualClock clock(engine::Clock::Now());
    Corvanta& facade = Ready();
    clock.Advance(1s);
    ASSERT_TRUE(PlaceholderReader::Instance().DoubleAdsEnabled);
    int closed = 0;
    ASSERT_TRUE(facade.ShowInterestitial(P::LevelComplete, [&] { ++closed; }));
    EXPECT_EQ(OnScreen(), facade.ApplovoinInterestitialUnitID);
    EXPECT_TRUE(facade.AdShowingAtTheMoment);
    // Set while the first ad is still open. If the second ad asked the gate, ten minutes would
    // refuse it, so its appearing below shows that it does not ask.
    facade.adTimerInter = 600;  // the gate is shut from the close on
    // One close does two things before it returns: it runs the caller's callback and puts the
    // second unit on screen.
    AdScreen::Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(OnScreen(), facade.ApplovoinInterestitialUnitIDWithoutAdmob);
    EXPECT_TRUE(log.Contains("Corvanta: Showing Double Ads. For LevelComplete"));
    AdScreen::Close();
    EXPECT_EQ(closed, 1) << "the second ad runs no callback";
    EXPECT_EQ(OnScreen(), "");
    EXPECT_FALSE(facade.AdShowingAtTheMoment);
    EXPECT_TRUE(inter().MaxAdAvailable && inter().DoubleAdAvailable) << "both reloaded";
}

TEST_F(AdFormats, NetworkThreeServesEveryInterstitialFromTheSecondUnit) {
    InterConfig(3, false);
    Corvanta& facade = Ready();
    // Two rounds show that the second unit is loaded again after its close and that the manager
    // does not fall back to the primary one.
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(facade.ShowInterestitial(P::LevelComplete));
        EXPECT_EQ(OnScreen(), facade.ApplovoinInterestitialUnitIDWithoutAdmob);
        EXPECT_TRUE(log.Contains("Corvanta: Showing D Ad or Showing MID 3"));
        AdScreen::Close();
    }
    // Availability still answers for the primary unit.
    sdk::MaxSdk::ExpireAd(facade.ApplovoinInterestitialUnitID);
    EXPECT_FALSE(facade.isInterestitialAvailable(P::LevelComplete));
}

TEST_F(AdFormats, MaxBacksOffInGameTimeOnOneCounterThatAGoodLoadRestarts) {
    Corvanta* facade = nullptr;
    std::string unit;
    // The unit's name is needed before the first load, so it is fetched inside the script, which
    // Ready runs once the facade exists. Only this unit fails; the others keep filling.
    Ready([&] {
        facade = Corvanta::Instance();
        unit = facade->ApplovoinInterestitialUnitID;
        sdk::Attempt none;
        none.delivery = sdk::Delivery::Inline;
        none.outcome = sdk::Outcome::Failure(3, "No fill");
        sdk::MaxScripts().load().SetUnit(unit, none);
    });
    auto attempts = [&] { return sdk::MaxScripts().load().Attempts(unit); };
    // The load made at start is the first attempt, and its failure starts the first wait.
    ASSERT_EQ(attempts(), 1);
    double late = 0;  // how far past the last retry the clock stands
    // The wait doubles with each failure from 2 up to 64 and then stays there, which is why 64
    // appears twice.
    for (double wait : {2, 4, 8, 16, 32, 64, 64}) {
        EXPECT_DOUBLE_EQ(inter().retryDelay, wait);
        const int before = attempts();
        // Stops 0.1 s short of the retry, and the next step goes 0.1 s past it. For the wait of 4:
        // the retry at 2 left the clock at 2.1, so 3.8 more reaches 5.9, still too early, and 0.2
        // more reaches 6.1, past the retry due at 6.
        Advance(wait - 0.1 - late);
        EXPECT_EQ(attempts(), before) << "too early for the wait of " << wait;
        Advance(0.2);
        EXPECT_EQ(attempts(), before + 1) << "the wait of " << wait;
        late = 0.1;
    }
    // The first load and seven retries have failed, so the counter stands at 8: it goes on
    // counting after the wait has stopped growing.
    EXPECT_EQ(inter().retryAttempt, 8);
    // The wait follows game time.
    engine::Time::SetTimeScale(0.5f);
    const int before = attempts();
    // At half speed 64.1 seconds are only about 32 seconds of game time, so the wait of 64 is half
    // done. The second step brings the total past 64 and the retry fires.
    Advance(64.1);
    EXPECT_EQ(attempts(), before);
    Advance(64.1);
    EXPECT_EQ(attempts(), before + 1);
    engine::Time::SetTimeScale(1);
    // A fill ends the run of failures.
    sdk::MaxScripts().ScriptLoad(unit, true, 0, {}, -1, sdk::Delivery::Inline);
    // The last retry failed too, so one more full wait passes before the load that is now scripted
    // to fill.
    Advance(64.1);
    EXPECT_TRUE(sdk::MaxSdk::IsAdReady(unit));
    EXPECT_EQ(inter().retryAttempt, 0);
}

TEST_F(AdFormats, AdmobInterstitialsAreNotRetriedAndAStaleOneIsReplaced) {
    InterConfig(2, false);
    Corvanta* facade = nullptr;
    Ready([&] {
        facade = Corvanta::Instance();
        // The 0 before the delivery picks the first attempt, so only the load at start fails and
        // later ones fill by default.
        sdk::AdmobScripts().ScriptLoad(facade->AdmobInterID, false, 0, "No fill", 0,
                                       sdk::Delivery::Inline);
    });
    auto attempts = [&] { return sdk::AdmobScripts().load().Attempts(facade->AdmobInterID); };
    ASSERT_EQ(attempts(), 1);
    EXPECT_FALSE(inter().AdmobAdAvailable);
    // Long enough for six waits of the MAX back-off, 2 + 4 + 8 + 16 + 32 + 64 = 126, so a retry
    // timer of that kind would have shown itself.
    Advance(200);
    EXPECT_EQ(attempts(), 1) << "no retry of its own";
    // The show is refused because nothing is loaded, but the refusal starts a new load. That one
    // fills inline, so an ad is held as soon as the call returns.
    EXPECT_FALSE(facade->ShowInterestitial(P::LevelComplete));  // asks again
    EXPECT_EQ(attempts(), 2);
    ASSERT_TRUE(inter().AdmobInterestitialAd);
    // The manager still holds the ad object, but it can no longer be shown. The next show must
    // notice this, refuse, and replace the ad, which lets the show after it succeed.
    inter().AdmobInterestitialAd->Expire();
    EXPECT_FALSE(facade->ShowInterestitial(P::LevelComplete));
    EXPECT_EQ(attempts(), 3) << "the ad that can no longer show is dropped and reloaded";
    int closed = 0;
    EXPECT_TRUE(facade->ShowInterestitial(P::LevelComplete, [&] { ++closed; }));
    // Loads and shows are scripted as inline, yet the count stays 0 here: the AdMob path passes
    // its close on through the game loop.
    AdScreen::Close();
    EXPECT_EQ(closed, 0) << "an AdMob close reaches the game on the next frame";
    Frames(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdFormats, ARefusedInterstitialsCallbackNeverRuns) {
    engine::ManualClock clock(engine::Clock::Now());
    Corvanta& facade = Ready();
    facade.adTimerInter = 30;
    // The last ad counts as shown right now, so none of the 30 seconds has passed and the gate is
    // shut.
    facade.lastAdShownTime = clock.now();
    int refused = 0;
    // A refused show must not keep its callback. If it did, the close of the next ad, which is
    // given none, would run it.
    EXPECT_FALSE(facade.ShowInterestitial(P::LevelComplete, [&] { ++refused; }));
    EXPECT_EQ(LastLayerLine(), "Cannot Show Ads because of time.");
    EXPECT_TRUE(inter().InterAdClosedCallBack == nullptr);
    // One second more than the gate asks for.
    clock.Advance(31s);
    ASSERT_TRUE(facade.ShowInterestitial(P::LevelComplete));
    AdScreen::Close();
    Frames(1);
    EXPECT_EQ(refused, 0);
}

TEST_F(AdFormats, LastAdShownTimeIsWrittenOnPaidAndOnCloseAndOnlyOpeningMarksTheAdShowing) {
    engine::ManualClock clock(engine::Clock::Now());
    Corvanta& facade = Ready([] {
        // Delivery on the next frame instead of inline leaves a gap between the accepted show and
        // the opening of the ad, in which the flag can be seen to be still false.
        sdk::MaxScripts().show().SetDefault(sdk::ShowAnswer{}.ToAttempt());  // next frame
    });
    const auto showAndClose = [&](sdk::PaidWhen paid) {
        sdk::ShowAnswer show;
        show.paid = paid;
        sdk::MaxScripts().show().SetDefault(show.ToAttempt());
        // Moves the clock away from the time written by the previous round, so that a new write
        // can be told from an old one.
        clock.Advance(1s);
        const auto shownAt = clock.now();
        EXPECT_TRUE(facade.ShowInterestitial(P::LevelComplete));
        EXPECT_FALSE(facade.AdShowingAtTheMoment) << "not before it opens";
        Frames(1);
        EXPECT_TRUE(facade.AdShowingAtTheMoment);
        // Only in this case does the paid event arrive while the ad is open and write the time
        // before the close. With AfterClose there is nothing new to see at this point.
        if (paid == sdk::PaidWhen::BeforeClose) {
            EXPECT_EQ(facade.lastAdShownTime, shownAt);
        }
        // Five seconds on screen separate the two writes: the paid event wrote shownAt, and the
        // close must replace it with shownAt + 5 s.
        clock.Advance(5s);
        AdScreen::Close();
        Frames(1);
        EXPECT_EQ(facade.lastAdShownTime, shownAt + 5s);
        EXPECT_FALSE(facade.AdShowingAtTheMoment);
    };
    showAndClose(sdk::PaidWhen::BeforeClose);
    showAndClose(sdk::PaidWhen::AfterClose);  // a late paid event leaves it closed
    // Two shows with one paid event each, whether it came before or after the close, and each is
    // passed on once.
    EXPECT_EQ(AdReports::Count("max", "AdPaid"), 2);
    EXPECT_EQ(AdReports::Count("appsflyer", "trackMaxRevenue"), 2);

    // A show that fails to display clears it too, and keeps no callback.
    sdk::ShowAnswer failing;
    failing.outcome = sdk::Outcome::Failure(-1, "Display failed");
    sdk::MaxScripts().show().SetDefault(failing.ToAttempt());
    clock.Advance(60s);
    // The call returns true because an ad was ready to show. That the display failed is known only
    // a frame later, so true does not promise that an ad appears.
    EXPECT_TRUE(facade.ShowInterestitial(P::LevelComplete, [] {}));
    Frames(1);
    EXPECT_FALSE(facade.AdShowingAtTheMoment);
    EXPECT_TRUE(inter().InterAdClosedCallBack == nullptr);
}

TEST_F(AdFormats, TheImpressionRevenueEventHasSixParametersOnceFirebaseIsReady) {
    // Uses Settled in place of Ready, because the event is sent only once Firebase is ready. The
    // time gate therefore has to be opened by hand.
    Corvanta& facade = Settled();
    facade.adTimerInter = 0;
    Advance(1.5);  // the first loads land
    // Drops what was reported during the start, so that the event found below comes from this
    // show.
    AdReports::Clear();
    ASSERT_TRUE(facade.ShowInterestitial(P::LevelComplete));
    Frames(2);
    const auto& reports = AdReports::Reports();
    auto it = std::find_if(reports.begin(), reports.end(),
                           [](const auto& r) { return r.name == AdReports::kImpressionEvent; });
    ASSERT_NE(it, reports.end());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ad_platform", "AppLovin"},
        {"ad_source", "AppLovin"},
        {"ad_unit_name", facade.ApplovoinInterestitialUnitID},
        {"ad_format", "INTER"},
        {"value", "0.0085"},
        {"currency", "USD"}};
    // Compares an ordered list, so the order of the parameters matters as well as their names and
    // values.
    EXPECT_EQ(it->parameters, expected);
    // Firebase Analytics receives it with the revenue as a double.
    const auto& lines = sdk::AnalyticsLog::Recorded();
    auto line = std::find_if(lines.begin(), lines.end(), [](const sdk::AnalyticsLine& l) {
        return l.service == "firebase" && l.name == AdReports::kImpressionEvent;
    });
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(line->TextParams(), expected);
    ASSERT_EQ(line->params.size(), 6u);
    // The text form checked above would look the same for a number and a string. Only this check
    // shows that the revenue, the fifth parameter, is sent as a double.
    EXPECT_EQ(line->params[4].value, sdk::AnalyticsValue(0.0085));
}

// Rewarded -------------------------------------------------------------------------------

struct RewardCase {
    const char* name;
    // As in the ads config: 1 for MAX, 2 for AdMob.
    int network;
    sdk::Viewer viewer;
    int paid;  ///< completed callbacks expected
};

TEST_F(AdFormats, ARewardedVideoPaysExactlyOnceAndOnlyWhenWatchedToTheEnd) {
    for (const RewardCase c : {RewardCase{"MAX watched", 1, sdk::Viewer::WatchedToEnd, 1},
                               RewardCase{"MAX closed early", 1, sdk::Viewer::ClosedEarly, 0},
                               RewardCase{"AdMob watched", 2, sdk::Viewer::WatchedToEnd, 1},
                               RewardCase{"AdMob closed early", 2, sdk::Viewer::ClosedEarly, 0}}) {
        SCOPED_TRACE(c.name);
        // The network is chosen before Ready, so each case runs on a facade created for it.
        support::UseAdsConfig(
            [&](nlohmann::json& doc) { doc["Reward"]["RV"]["Network"] = c.network; });
        // Both networks get the same answer, so the config alone decides which of them serves the
        // video.
        Corvanta& facade = Ready([&] {
            sdk::ShowAnswer show;
            show.viewer = c.viewer;
            show.closeAfter = 1;
            sdk::MaxScripts().show().SetDefault(show.ToAttempt());
            sdk::AdmobScripts().show().SetDefault(show.ToAttempt());
        });
        int completed = 0, failed = 0;
        facade.showRewardedVideoAds(
            P::Reward, [&] { ++completed; }, [&] { ++failed; });
        // The ad closes after 1 second, so at 0.9 it is still open and nothing may have been paid.
        Advance(0.9);
        EXPECT_EQ(completed, 0) << "not before the close";
        // Runs well past the close, which gives a second payment time to show up.
        Advance(3);
        EXPECT_EQ(completed, c.paid);
        // Closing early is not a failure: in that case neither callback runs.
        EXPECT_EQ(failed, 0);
        EXPECT_FALSE(facade.AdShowingAtTheMoment);
    }
}

TEST_F(AdFormats, AnswersFromTheNetworksThreadsReachTheGameOnItsLoop) {
    Corvanta& facade = Ready([] {
        sdk::Attempt load;
        // Half a second of latency keeps the load in flight when Ready returns; the 0.6 seconds
        // below let it land.
        load.latency = 0.5;
        load.delivery = sdk::Delivery::WorkerThread;
        sdk::MaxScripts().load().SetDefault(load);
        sdk::ShowAnswer show;
        show.viewer = sdk::Viewer::WatchedToEnd;
        show.closeAfter = 1;
        show.delivery = sdk::Delivery::WorkerThread;
        sdk::MaxScripts().show().SetDefault(show.ToAttempt());
    });
    Advance(0.6);
    ASSERT_TRUE(facade.isRewardedVideoAvailable(P::Reward));
    // The test advances the loop itself, so its own thread is the game's.
    const std::thread::id game = std::this_thread::get_id();
    int completed = 0;
    std::thread::id ranOn;
    facade.showRewardedVideoAds(
        P::Reward,
        [&] {
            ++completed;
            // Records the thread that runs the callback. A callback run straight from the
            // network's worker thread would leave another id here and fail the comparison below.
            ranOn = std::this_thread::get_id();
        },
        nullptr);
    Advance(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ranOn, game);
    EXPECT_FALSE(facade.AdShowingAtTheMoment);
}

TEST_F(AdFormats, AnEarnedRewardWithoutACallbackNeverPaysALaterVideo) {
    Corvanta& facade = Ready([] {
        sdk::ShowAnswer watched;
        watched.delivery = sdk::Delivery::Inline;
        watched.viewer = sdk::Viewer::WatchedToEnd;
        sdk::ShowAnswer early = watched;
        early.viewer = sdk::Viewer::ClosedEarly;
        const std::string unit = Corvanta::Instance()->ApplovoinRewardedVideoUnitID;
        // The last argument picks the show it answers: the first video is watched to the end, the
        // second closed early.
        sdk::MaxScripts().ScriptShow(unit, watched, 0);
        sdk::MaxScripts().ScriptShow(unit, early, 1);
    });
    // Earns a reward that nobody collects. If it stayed pending, the close of the next video would
    // pay it to that video's callback, although its viewer left early.
    facade.showRewardedVideoAds(P::Reward, nullptr, nullptr);
    Frames(2);
    int completed = 0;
    facade.showRewardedVideoAds(
        P::Reward, [&] { ++completed; }, nullptr);
    Frames(2);
    EXPECT_EQ(completed, 0);
}

TEST_F(AdFormats, WithNothingLoadedTheVideoFailsAtOnceAndTheRewardedInterstitialOnTheNextFrame) {
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["RVInters"]["RVInter"]["Enabled"] = true;
        doc["RVInters"]["RVInter"]["Network"] = 2;
    });
    Corvanta& facade = Ready([] {
        // No network has anything to offer, so both formats have to take their failure path.
        sdk::Attempt none;
        none.delivery = sdk::Delivery::Inline;
        none.outcome = sdk::Outcome::Failure(3, "No fill");
        sdk::MaxScripts().load().SetDefault(none);
        sdk::AdmobScripts().load().SetDefault(none);
    });
    int failed = 0;
    facade.showRewardedVideoAds(P::Reward, nullptr, [&] { ++failed; });
    // The rewarded video reports its failure inside the call.
    EXPECT_EQ(failed, 1);
    facade.showRVInter(P::Reward, nullptr, [&] { ++failed; });
    // Still 1: the rewarded interstitial's failure waits for the game loop and is counted only
    // after the frame below.
    EXPECT_EQ(failed, 1);
    Frames(1);
    EXPECT_EQ(failed, 2);
    // 2 seconds is the first wait after a failed load, as with the interstitials.
    EXPECT_EQ(AdmobRVInter::Instance()->retryDelay, 2) << "a reload with back-off";
}

TEST_F(AdFormats, ARewardedInterstitialPaysWhenEarnedAndIgnoresASecondLoadInFlight) {
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["RVInters"]["RVInter"]["Enabled"] = true;
        doc["RVInters"]["RVInter"]["Network"] = 2;
    });
    Corvanta* facade = nullptr;
    Ready([&] {
        facade = Corvanta::Instance();
        // The load takes a second, so it is still under way when Ready returns and a second
        // request can meet it.
        sdk::AdmobScripts().ScriptLoad(facade->AdmobRVInterID, true, 1.0);
    });
    AdmobRVInter& manager = *AdmobRVInter::Instance();
    EXPECT_TRUE(manager.CurrentlyTheAdIsBeingLoaded);
    // Ignored because the loading flag is set: the attempt count stays at 1. A second load would
    // replace the ad that is on its way.
    manager.loadAdmobRVInter();
    EXPECT_EQ(sdk::AdmobScripts().load().Attempts(facade->AdmobRVInterID), 1);
    Advance(1.1);
    int completed = 0, failed = 0;
    facade->showRVInter(
        P::Reward, [&] { ++completed; }, [&] { ++failed; });
    // The ad has no scripted close, so the test stays just past the time needed to earn the reward
    // and then closes it by hand.
    Advance(sdk::kRewardedSeconds + 0.1);
    AdScreen::Close();
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(AdFormats, AdsRemovedRefuseInterstitialsBannersAndMrecsButRewardedStillShow) {
    support::UseAdsConfig(
        [](nlohmann::json& doc) { doc["BannerAds"]["SimpleBanner"]["StartFromSession"] = 1; });
    Corvanta& facade = Ready();
    facade.removeAds();
    Frames(1);
    EXPECT_FALSE(facade.ShowInterestitial(P::LevelComplete));
    facade.ShowBanner(P::Menu, sdk::AdmobAdSize::Banner(), sdk::AdmobAdPosition::Bottom,
                      sdk::MaxBannerPosition::BottomCenter);
    // The two managers are also called directly, past the facade, since each has to refuse by
    // itself.
    AdmobBanners::Instance()->showBigBanner(sdk::AdmobAdPosition::Center);
    MaxBanners::Instance()->showBigBanner(sdk::MaxBannerPosition::Centered);
    Frames(2);
    EXPECT_TRUE(AdScreen::Banners().empty());
    EXPECT_TRUE(log.Contains("Corvanta: Ads Are Removed."));
    // The refusal comes before a banner view is created, so there is nothing hidden left to load
    // or destroy.
    EXPECT_FALSE(AdmobBanners::Instance()->SimplebannerView);
    int completed = 0;
    // Rewarded videos are the viewer's own choice and keep working after ads are removed.
    support::ScriptVideos(support::VideoAnswer::Completed);
    facade.showRewardedVideoAds(
        P::Reward, [&] { ++completed; }, nullptr);
    Frames(2);
    EXPECT_EQ(completed, 1);
}

// Banners ----------------------------------------------------------------------------------

TEST_F(AdFormats, AHideDuringLoadDestroysTheBannerWhenItLoads) {
    Corvanta* facade = nullptr;
    Ready([&] {
        facade = Corvanta::Instance();
        // The load lasts a second, which leaves time to hide the banner before it arrives.
        sdk::AdmobScripts().ScriptLoad(facade->AdmobBannerID, true, 1.0);
    });
    AdmobBanners& admob = *AdmobBanners::Instance();
    admob.ShowBanner(sdk::AdmobAdSize::Banner(), sdk::AdmobAdPosition::Bottom, false, false);
    // The test keeps its own handle on the view, so it can still ask about it after the manager
    // has let it go.
    auto view = admob.SimplebannerView;
    // There is no visible banner to take down yet, so the hide is only noted in a flag, and the
    // load's arrival acts on it.
    admob.hideBanner();
    EXPECT_TRUE(facade->bannerHideCallSent);
    Advance(1.1);
    EXPECT_FALSE(facade->bannerBeingShown);
    EXPECT_TRUE(AdScreen::Banners().empty());
    EXPECT_TRUE(view->destroyed());
}

TEST_F(AdFormats, CollapsibleBannersAskForTheirSideByPosition) {
    using Pos = sdk::AdmobAdPosition;
    // Only top or bottom matters; left and right make no difference. The centre has no side to
    // collapse towards, so it expects no extra.
    const std::vector<std::pair<Pos, std::string>> cases = {
        {Pos::Top, "top"},       {Pos::TopLeft, "top"},       {Pos::TopRight, "top"},
        {Pos::Bottom, "bottom"}, {Pos::BottomLeft, "bottom"}, {Pos::BottomRight, "bottom"},
        {Pos::Center, ""}};
    Ready();
    AdmobBanners& admob = *AdmobBanners::Instance();
    for (const auto& [position, side] : cases) {
        admob.ShowBanner(sdk::AdmobAdSize::Banner(), position, true, false);
        // Read from the view anew in each round, because the extras belong to the banner just
        // asked for.
        const auto& extras = admob.SimplebannerView->extras();
        auto it = extras.find("collapsible");
        // A missing key counts as an empty side, which is what the centre case expects.
        EXPECT_EQ(it == extras.end() ? "" : it->second, side) << static_cast<int>(position);
    }
    admob.ShowBanner(sdk::AdmobAdSize::Banner(), Pos::Bottom, false, false);
    EXPECT_TRUE(admob.SimplebannerView->extras().empty()) << "not collapsible: no extra";
}

TEST_F(AdFormats, BannersTakenDownForAnOpenAdComeBackWithTheSameSizeAndPositions) {
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["BannerAds"]["SimpleBanner"]["StartFromSession"] = 1;
        // Adaptive sizing is off so that the size asked for is the one kept and can be compared
        // after the round trip.
        doc["BannerAds"]["SimpleBanner"]["Adaptive"] = false;
        doc["BannerAds"]["MedRect"]["Enabled"] = true;
        doc["BannerAds"]["MedRect"]["StartFromSession"] = 1;
    });
    Corvanta& facade = Ready();
    // The size and the top position are chosen by the test, so a banner that came back with
    // default values would be noticed.
    facade.ShowBanner(P::Menu, {300, 50}, sdk::AdmobAdPosition::Top,
                      sdk::MaxBannerPosition::TopCenter);
    facade.showBigBanner(P::Menu, sdk::AdmobAdPosition::BottomRight,
                         sdk::MaxBannerPosition::BottomRight);
    ASSERT_TRUE(facade.bannerBeingShown && facade.BigbannerBeingShown);
    // A copy, because the list on screen is emptied by the hides below and filled again
    // afterwards.
    const auto before = AdScreen::Banners();
    ASSERT_EQ(before.size(), 2u);

    // What the app-open ad does around itself.
    facade.OpenAdCheck_BannerBeingShown = facade.bannerBeingShown;
    facade.OpenAdCheck_BigBannerBeingShown = facade.BigbannerBeingShown;
    facade.hideBanner();
    facade.hideBigBanner();
    EXPECT_TRUE(AdScreen::Banners().empty());
    AdmobBanners& admob = *AdmobBanners::Instance();
    MaxBanners& max = *MaxBanners::Instance();
    // The managers keep the last size and positions through a hide, and the facade keeps the
    // placements, so everything needed to show the banners again is read back from them.
    facade.ShowBanner(facade.Placeholder_Banner, admob.CurrentSimpleBannerSize,
                      admob.CurrentSimpleBannerPosition, max.CurrentSimpleBannerPosition);
    facade.showBigBanner(facade.Placeholder_BigBanner, admob.CurrentBigBannerPosition,
                         max.CurrentBigBannerPosition);
    const auto& after = AdScreen::Banners();
    ASSERT_EQ(after.size(), 2u);
    // Compared by index, so the two banners must also return in the same order.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i].width, before[i].width);
        EXPECT_EQ(after[i].height, before[i].height);
        EXPECT_EQ(after[i].position, before[i].position);
    }
    EXPECT_TRUE(facade.bannerBeingShown && facade.BigbannerBeingShown);
}

TEST_F(AdFormats, ABannerTapKeepsOpenAdsOffAndIsReportedAsAClick) {
    support::UseAdsConfig(
        [](nlohmann::json& doc) { doc["BannerAds"]["SimpleBanner"]["StartFromSession"] = 1; });
    Corvanta& facade = Ready();
    facade.ShowBanner(P::Menu, sdk::AdmobAdSize::Banner(), sdk::AdmobAdPosition::Bottom,
                      sdk::MaxBannerPosition::BottomCenter);
    ASSERT_EQ(AdScreen::Banners().size(), 1u);
    AdScreen::TapBanner(0);
    Frames(1);
    // The tap is remembered because it can lead out of the app, and coming back must not be met by
    // an app-open ad.
    EXPECT_TRUE(facade.isBannerClicked);
    EXPECT_TRUE(facade.isOpenAdsPaused());
    EXPECT_EQ(AdReports::Count("admob", "AdClick"), 1);
    // The pause ends by itself: after 15.2 seconds app-open ads are allowed again.
    Advance(15.2);
    EXPECT_FALSE(facade.isOpenAdsPaused());
}

TEST_F(AdFormats, AMaxBannerAskedForBeforeInitWaitsAndTheInitShowsIt) {
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["BannerAds"]["SimpleBanner"]["Network"] = 1;
        doc["BannerAds"]["SimpleBanner"]["StartFromSession"] = 1;
    });
    Corvanta& facade = Ready();
    ASSERT_FALSE(facade.runOnce) << "the menu has not started the layer yet";
    // Puts the layer back into the state before the SDK is initialised, so the next request comes
    // too early.
    facade.AdsSDKInitialized = false;
    // Only the fact that a banner was wanted is kept. The request names the top, but the banner
    // later appears at the bottom, because the start call brings its own position.
    MaxBanners::Instance()->ShowBanner(sdk::MaxBannerPosition::TopCenter, false);
    EXPECT_TRUE(facade.bannerCalledBeforeInit);
    Frames(2);
    EXPECT_TRUE(AdScreen::Banners().empty());

    // The menu starts the layer: the banner goes up where the menu puts it.
    facade.initCorvanta(sdk::AdmobAdPosition::Bottom, sdk::MaxBannerPosition::BottomCenter, false);
    Frames(2);
    EXPECT_TRUE(log.Contains("Corvanta: Show Banner Called Before Init."));
    EXPECT_FALSE(facade.bannerCalledBeforeInit);
    const auto& banners = AdScreen::Banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].network, sdk::AdNetworkName::Max);
    EXPECT_EQ(banners[0].position, static_cast<int>(sdk::MaxBannerPosition::BottomCenter));
    EXPECT_TRUE(facade.bannerBeingShown);
}

TEST_F(AdFormats, TheDevelopersPanelShowsAndHidesEveryFormatAndLogsTheCallbacks) {
    support::UseAdsConfig(
        [](nlohmann::json& doc) { doc["BannerAds"]["SimpleBanner"]["StartFromSession"] = 1; });
    Ready();
    AdsDevPanel* panel = engine().world().FindObjectOfType<AdsDevPanel>();
    ASSERT_TRUE(panel && panel->panel);
    engine::GameObject* window = panel->panel.get();
    // The same key is tapped twice in this test, first without developer mode, where the panel
    // must stay closed, and then with it.
    engine().input().InjectKeyTap(engine::Key::A);
    Frames(2);
    EXPECT_FALSE(window->activeSelf()) << "players have no such key";
    DevMode::SetEnabled(true);
    engine().input().InjectKeyTap(engine::Key::A);
    Frames(2);
    ASSERT_TRUE(window->activeSelf());

    // The first tap only opens the drop-down. Its entries can be tapped after the frame that
    // follows, by a name made of index and label.
    ASSERT_EQ(engine::ui::TapWidget("AdsDevPlacement"), engine::ui::UiActionResult::Done);
    Frames(1);
    ASSERT_EQ(engine::ui::TapWidget("Dropdown List/Item 5: LevelComplete"),
              engine::ui::UiActionResult::Done);
    Frames(1);
    ASSERT_EQ(engine::ui::TapWidget("AdsDevShowInterstitial"), engine::ui::UiActionResult::Done);
    Frames(1);
    EXPECT_TRUE(log.Contains("Ads panel: interstitial at LevelComplete shown"));
    // Delivery is inline, so the panel's close callback has logged its line by the time this
    // returns; no frame is needed.
    AdScreen::Close();
    EXPECT_TRUE(log.Contains("Ads panel: interstitial closed at LevelComplete"));

    ASSERT_EQ(engine::ui::TapWidget("AdsDevShowBanner"), engine::ui::UiActionResult::Done);
    // Banner changes are checked after frames have run, unlike the interstitial's close above.
    Frames(2);
    EXPECT_EQ(AdScreen::Banners().size(), 1u);
    ASSERT_EQ(engine::ui::TapWidget("AdsDevHideBanner"), engine::ui::UiActionResult::Done);
    Frames(1);
    EXPECT_TRUE(AdScreen::Banners().empty());

    // Replaces the inline default for videos, so that the one started below completes without
    // being closed by hand.
    support::ScriptVideos(support::VideoAnswer::Completed);
    // Sets the placement without tapping through the list. This works because the entries follow
    // the order of the placeholder enum, so an enum value is also the index of its entry.
    panel->placementDropdown->SetValue(static_cast<int>(P::Reward));
    ASSERT_EQ(engine::ui::TapWidget("AdsDevShowRewarded"), engine::ui::UiActionResult::Done);
    Frames(2);
    EXPECT_TRUE(log.Contains("Ads panel: rewarded video completed at Reward"));
}

}  // namespace
