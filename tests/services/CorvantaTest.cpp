/// @file CorvantaTest.cpp
/// The facade: settings in their three stages, the interstitial gate and its
/// time check, ads removal, rewarded requests, connectivity, remote getters,
/// its log, the gates before start, the open-ad pause and Firebase's start.
#include <chrono>
#include <stdexcept>

#include "analytics/FirebaseManager.h"
#include "level/DevMode.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/time/Time.h"
#include "platform/sdk/AdScreen.h"
#include "platform/sdk/Reachability.h"
#include "services/GooglePlayReviewManager.h"
#include "services/InterestitialsManager.h"
#include "services/RVManager.h"
#include "services/ServicesFixture.h"
#include "support/Analytics.h"

namespace {

using P = CorvantaPlaceholders;
using fixture::ServicesFixture;
using namespace std::chrono_literals;

// Drives the Corvanta facade through start-up, frames and game time, and judges it by return
// values, callbacks, stored preferences and log lines. A test prepares its documents, served
// values and scripts first, then calls Create, which leaves the start to the next frame, or Start,
// and steps on with Frames, Advance or Settled. The facade, the managers, the preferences, the
// time scale and the network state are shared, so a test that starts a second time resets the
// process state first. The log is cleared just before the step under test, since many checks look
// at the last line or the whole list.
class CorvantaTest : public ServicesFixture {
protected:
    // One entry at time 0 makes the network unreachable from the beginning, with no later change.
    static void Offline() { sdk::Reachability::SetTimeline({{0, false}}); }
};

TEST_F(CorvantaTest, ConfigsGoThroughTheLocalTheForcedAndTheFetchedValues) {
    // The local, forced and fetched values differ for the timer and the review level, so each
    // stage can be told by its number: 45, 0, 12 and 9, 3, 4.
    support::UseAdsConfig([](nlohmann::json& doc) {
        auto& c = doc["Configs"]["Config"];
        c["SDK_adTimerInter"] = 45;
        c["UserReviewLevelNo"] = 9;
        c["SDKEnableAdBreak"] = true;
        c["SDKDoubleBannerAds"] = true;
        c["SDKEnableInAppReview"] = true;
    });
    // In-app review is left unset here although the local copy turns it on. It ends up off after
    // the fetch, so the remote settings replace the local ones instead of being merged into them.
    ServeAdsConfig([](nlohmann::json& doc) {
        auto& c = doc["Configs"]["Config"];
        c["SDK_adTimerInter"] = 12;
        c["UserReviewLevelNo"] = 4;
        c["SDKEnableAdBreak"] = false;
        c["SDKDoubleBannerAds"] = true;
        c["LogAdRequests"] = true;
    });
    // Local: what the document says.
    Corvanta& facade = Create();
    // Reading the document also passes its settings on to the facade and the review manager, with
    // no frame in between.
    PlaceholderReader::Instance().getfromFile();
    EXPECT_EQ(facade.adTimerInter, 45);
    EXPECT_EQ(facade.UserReviewLevelNo, 9);
    EXPECT_TRUE(facade.EnableAdBreak);
    EXPECT_TRUE(facade.DoubleBannerAds);
    EXPECT_TRUE(GooglePlayReviewManager::Instance()->EnableInAppReview);
    // Forced when the facade starts; the others stay.
    Frames(1);
    // The first frame overrides the document for these values: the timer drops from 45 to 0, the
    // review level from 9 to 3, and double banners go off. Ad breaks and in-app review keep their
    // local values.
    EXPECT_EQ(facade.adTimerInter, 0);
    EXPECT_EQ(facade.UserReviewLevelNo, 3);
    EXPECT_FALSE(facade.DoubleBannerAds);
    EXPECT_TRUE(facade.EnableAdBreak);
    EXPECT_TRUE(facade.EnableQualityControl);
    EXPECT_FLOAT_EQ(facade.maxWaitToShowOpenAd, 10);
    EXPECT_TRUE(GooglePlayReviewManager::Instance()->EnableInAppReview);
    // Fetched: the remote copy's.
    Settled();
    // The fetched values also replace the forced ones, so double banners come back on.
    EXPECT_EQ(facade.adTimerInter, 12);
    EXPECT_EQ(facade.UserReviewLevelNo, 4);
    EXPECT_FALSE(facade.EnableAdBreak);
    EXPECT_TRUE(facade.DoubleBannerAds);
    EXPECT_FALSE(GooglePlayReviewManager::Instance()->EnableInAppReview);
    EXPECT_TRUE(FirebaseManager::Instance().logAdRequests);
    EXPECT_TRUE(log.ContainsFragment(
        "Corvanta: FirebaseFetchData:Complete: EnableLogs:True DoubleBannerAds:True"));
    EXPECT_FALSE(log.ContainsFragment("Read from Json Internal"));
}

TEST_F(CorvantaTest, TheInterstitialGateRefusesInItsOrder) {
    // `set` spoils one condition on a started facade, and `line` is the last line the refusal has
    // to log.
    struct Case {
        const char* what;
        std::function<void(Corvanta&)> set;
        P placement;
        std::string line;
    };
    // The rows follow the order of the checks. Menu is disabled as well, so the "ads removed" row
    // also proves that removal is checked before the placement's own switch. "2/1" means the
    // placement starts from session 2 and this is session 1.
    const std::vector<Case> cases = {
        {"offline, check on", [](Corvanta& f) { f.EnableNoInternetCheck = true, Offline(); },
         P::LevelComplete, "No Internet to Show Inter Ads"},
        {"ads removed", [](Corvanta& f) { f._areAdsRemoved = true; }, P::Menu,
         "No Ads to Display, they are removed."},
        {"disabled", [](Corvanta&) {}, P::Menu,
         "Inter are Disabled from Json for Placeholder: Menu"},
        {"session", [](Corvanta&) {}, P::GamePlay,
         "Inters Cannot be Shown Due to Session Number. 2/1"},
        {"time", [](Corvanta& f) { f.adTimerInter = 600; }, P::LevelComplete,
         "Cannot Show Ads because of time."},
        {"nothing loaded", [](Corvanta&) {}, P::LevelComplete, "Trying to Load Interestitials."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ProcessState::ResetAll();
        engine::PlayerPrefs::DeleteAll();  // a first session every time
        sdk::StandIns::SetDataFolder(dir.string());
        Corvanta& facade = Start();
        c.set(facade);
        // Cleared after the start and the change, so the last line comes from the request itself.
        log.Clear();
        EXPECT_FALSE(facade.ShowInterestitial(c.placement));
        EXPECT_EQ(LastLayerLine(), c.line);
        // The offline row opens the no-internet dialog, which slows game time; normal speed is
        // restored for the next row.
        engine::Time::SetTimeScale(1);
    }

    // The whole order of one request that passes every check.
    engine::ProcessState::ResetAll();
    Corvanta& facade = Start();
    facade.adTimerInter = 30;
    // 31 seconds against a timer of 30 gets past the time check, so the request goes on to the
    // networks.
    facade.lastAdShownTime = engine::Clock::Now() - 31s;
    log.Clear();
    // Passing every check is not enough for true: nothing is loaded, so the request ends by asking
    // for a load.
    EXPECT_FALSE(facade.ShowInterestitial(P::LevelComplete));
    // The whole list is compared, so a line that is added, dropped or moved fails the test.
    // Firebase is not ready yet, which is why its event is refused in the middle of the sequence.
    EXPECT_EQ(LayerLines(),
              (std::vector<std::string>{
                  "Network Aavailable.", "Trying to show ad for LevelComplete",
                  "LastAdShow Time: 31.00/30 So Returning: True", "Max Inter Ad Failed to Show.",
                  "Firebase has issues cannot log Event.", "Trying to Load Interestitials."}));
}

TEST_F(CorvantaTest, TheTimeGateWantsStrictlyMoreThanTheTimerSinceTheLastAd) {
    const engine::Clock::TimePoint t0 = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24};
    // A clock set by hand makes the elapsed time exact, which the cases 10 ms either side of the
    // limit need.
    engine::ManualClock clock(t0);
    Corvanta& facade = Start();
    facade.adTimerInter = 30;
    facade.lastAdShownTime = t0;
    // At exactly 30.00 s the gate is still shut; 30.01 s is the first value here that opens it.
    for (const auto& [after, open] : std::vector<std::pair<std::chrono::milliseconds, bool>>{
             {29'990ms, false}, {30'000ms, false}, {30'010ms, true}, {60'000ms, true}}) {
        clock.Set(t0 + after);
        EXPECT_EQ(facade.canShowInterBecauseOfTimeCheck(), open) << after.count();
        // The answer is also kept in this field, which has to match the returned value for both
        // outcomes.
        EXPECT_EQ(facade.tempBoolForTimeCheckInter, open);
    }
    clock.Set(t0 + 30s);
    log.Clear();
    facade.canShowInterBecauseOfTimeCheck();
    EXPECT_EQ(LastLayerLine(), "LastAdShow Time: 30.00/30 So Returning: False");
}

TEST_F(CorvantaTest, RemovingAdsTakesEffectOnTheNextFrameAndLeavesRewardedVideos) {
    Corvanta& facade = Start();
    support::ScriptVideos(support::VideoAnswer::Completed);
    // This only records the wish; the next frame applies it. A request made in the same frame is
    // therefore not refused on account of removal.
    facade.removeAds();
    log.Clear();
    facade.ShowInterestitial(P::LevelComplete);
    // Closed before going on, so an ad from this request cannot get in the way of the rewarded
    // video below.
    sdk::AdScreen::Close();  // the player closes it, if it was shown
    EXPECT_FALSE(log.Contains("Corvanta: No Ads to Display, they are removed."));
    EXPECT_FALSE(facade.areAdsRemoved());
    Frames(1);
    // The frame turns the wish into the removed state, clears the wish and stores the preference
    // as 1.
    EXPECT_TRUE(facade.areAdsRemoved());
    EXPECT_FALSE(facade.pleaseRemoveAds);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RemoveAds"), 1);
    EXPECT_FALSE(facade.ShowInterestitial(P::LevelComplete));
    EXPECT_EQ(LastLayerLine(), "No Ads to Display, they are removed.");

    int rewarded = 0;
    // Removal covers interstitials only: the rewarded video still runs and pays out its reward.
    facade.showRewardedVideoAds(
        P::Reward, [&] { ++rewarded; }, nullptr);
    Frames(2);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(CorvantaTest, RewardedRequestsIgnoreTheLaunchCountAndRunTheirCallbacks) {
    // Both formats at Reward ask for session 50. With the session at 1, only the interstitial
    // should be held back by it.
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["Reward"]["RV"]["StartFromSession"] = 50;
        doc["Reward"]["Inter"]["Enabled"] = true;
        doc["Reward"]["Inter"]["StartFromSession"] = 50;
    });
    Corvanta& facade = Start();
    ASSERT_EQ(facade.SDKsessionNumber, 1);
    int completed = 0, failed = 0;
    // Time moves on a little after each request, so a scripted video can finish and its callback
    // can run before the counts are checked.
    const auto ask = [&](P at) {
        facade.showRewardedVideoAds(
            at, [&] { ++completed; }, [&] { ++failed; });
        Advance(0.1);
    };
    ask(P::Reward);  // nothing loaded: failed at once, and the toast
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(
        log.Contains("Toast: Rewarded Videos are Not Available. Check your internet connection."));
    support::ScriptVideos(support::VideoAnswer::Completed);
    ask(P::Reward);
    EXPECT_EQ(completed, 1);
    // A video closed early calls neither callback: `completed` stays at 1, and `failed` is still 1
    // when it is checked below.
    support::ScriptVideos(support::VideoAnswer::ClosedEarly);
    ask(P::Reward);
    EXPECT_EQ(completed, 1) << "closed before the reward";
    ask(P::Menu);  // not enabled there: neither callback
    EXPECT_EQ(LastLayerLine(), "RV are Disabled from Json for Placeholder: Menu");
    EXPECT_EQ(failed, 1);
    // The three requests at Reward count whether they found nothing, completed or were closed
    // early. The one at Menu belongs to another placement.
    EXPECT_EQ(support::AdRequestsAt("RV", P::Reward), 3);
    // Its switch is on for this placement, so the session number is what refuses it: 50 wanted, 1
    // reached.
    EXPECT_FALSE(facade.ShowInterestitial(P::Reward));
    EXPECT_EQ(LastLayerLine(), "Inters Cannot be Shown Due to Session Number. 50/1");
}

TEST_F(CorvantaTest, ConnectivityAnswersByTheCheckTheDialogAndAPurchase) {
    // The first three fields are the situation, the next two the expected answer and dialog. A
    // null `line` leaves the log unchecked.
    struct Case {
        bool reachable, check, purchased;
        bool answer, dialog;
        const char* line;
    };
    // True does not have to mean online: with the check off or a purchase made, an unreachable
    // network still answers true. Only unreachable, checked and not purchased gives false and
    // opens the dialog.
    const std::vector<Case> cases = {
        {true, true, false, true, false, "Network Aavailable."},
        {false, false, false, true, false,
         "Internet Dilaog is Disabled, or  user has done an inapp purchase."},
        {false, true, true, true, false,
         "Internet Dilaog is Disabled, or  user has done an inapp purchase."},
        {false, true, false, false, true, nullptr},
    };
    Corvanta& facade = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.reachable << c.check << c.purchased);
        sdk::Reachability::SetTimeline({{0, c.reachable}});
        facade.EnableNoInternetCheck = c.check;
        engine::PlayerPrefs::SetInt("OneInappPurchased", c.purchased ? 1 : 0);
        log.Clear();
        EXPECT_EQ(facade.isInternetAvailable(), c.answer);
        EXPECT_EQ(facade.NoInternetDialog->activeSelf(), c.dialog);
        // The open dialog slows game time to a tenth rather than stopping it.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.dialog ? 0.1f : 1.f);
        if (c.line) {
            EXPECT_EQ(LastLayerLine(), c.line);
        }
        // The same facade serves all rows, so the dialog is closed before the next row and before
        // the wait below.
        facade.disableNoInternetDialog();
    }
    sdk::Reachability::SetTimeline({{0, true}});
    Settled();  // the event waits for Firebase to be ready
    int events = 0;
    for (const auto& e : support::FirebaseEvents().records())
        events += e.name == "NoInternetConnection";
    EXPECT_EQ(events, 1) << "once per process";
}

TEST_F(CorvantaTest, RemoteGettersAnswerTheDefaultUntilFirebaseIsReady) {
    // Values are served as text; each typed getter converts its own.
    Serve("Lives", "5");
    Serve("Hard", "true");
    Serve("Rate", "0.75");
    Serve("Title", "Spring");
    Corvanta& facade = Start();
    log.Clear();
    // The defaults passed for Lives, Rate and Title differ from the served values, so these
    // answers show that nothing remote was used. Such early calls log nothing either.
    EXPECT_EQ(facade.getRemoteLong("Lives", 3), 3);
    EXPECT_TRUE(facade.getRemoteValuebool("Hard", true));
    EXPECT_DOUBLE_EQ(facade.getValueDouble("Rate", 0.5), 0.5);
    EXPECT_EQ(facade.getValueString("Title", "Winter"), "Winter");
    EXPECT_TRUE(LayerLines().empty());

    Settled();
    log.Clear();
    EXPECT_EQ(facade.getRemoteLong("Lives", 3), 5);
    EXPECT_EQ(LastLayerLine(), "Getting Remote Value for Key: Lives Value:5");
    EXPECT_TRUE(facade.getRemoteValuebool("Hard", false));
    EXPECT_EQ(LastLayerLine(), "Getting Remote Value for Key: Hard Value:True");
    EXPECT_DOUBLE_EQ(facade.getValueDouble("Rate", 0.5), 0.75);
    EXPECT_EQ(LastLayerLine(), "Getting Remote Value for Key: Rate Value:0.5");
    EXPECT_EQ(facade.getValueString("Title", "Winter"), "Spring");
    EXPECT_EQ(LastLayerLine(), "Getting Remote Value for Key: Title Value:Winter");
    // A key with no remote and no default value: the static default.
    EXPECT_EQ(facade.getRemoteLong("Nothing", 9), 0);
    EXPECT_EQ(facade.getValueString("Nothing", "x"), "");
    // The registered defaults answer for keys the server does not have.
    EXPECT_EQ(facade.getValueString("LTVjson_Android", ""), FirebaseManager::DefaultLTVjson());
}

TEST_F(CorvantaTest, WithLogsOffOneLineSaysSoAndThenSilence) {
    Corvanta& facade = Start();
    facade.EnableLogs = false;
    // The notice is written by the first logging call after the switch, so clearing here still
    // catches it.
    log.Clear();
    for (int i = 0; i < 3; ++i) facade.log("anything");
    // The gate's own lines are silenced too; the single line below covers the three direct calls
    // and this request.
    facade.ShowInterestitial(P::LevelComplete);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Corvanta: All Logs are Disabled"});
}

TEST_F(CorvantaTest, ShowsAskedForBeforeTheGatesOpenAreRefusedNotFatal) {
    // Create runs no frame, so the facade exists while its gates are still closed.
    Corvanta& facade = Create();
    std::vector<std::string> strict;
    // Collects each refusal reported through the hook, so the refusals can be counted instead of
    // ending the test.
    Corvanta::strictGateHook = [&](std::string_view line) { strict.emplace_back(line); };
    int failed = 0;
    EXPECT_FALSE(facade.ShowInterestitial(P::LevelComplete));
    facade.showRewardedVideoAds(P::Reward, nullptr, [&] { ++failed; });
    facade.showRVInter(P::Reward, nullptr, [&] { ++failed; });
    facade.showBigBanner(P::LevelFailed, sdk::AdmobAdPosition::Bottom,
                         sdk::MaxBannerPosition::BottomCenter);
    // Four shows are refused, each with one hook call and one log line, but only the two rewarded
    // kinds take a failure callback, hence 2 against 4.
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(strict.size(), 4u);
    EXPECT_EQ(log.Count(std::string(Corvanta::kNotInitialized)), 4);
    EXPECT_EQ(support::AdRequestCount(), 0u);
    // A MAX banner asked for this early is kept for the init.
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["BannerAds"]["SimpleBanner"]["Network"] = 1;
        doc["BannerAds"]["SimpleBanner"]["StartFromSession"] = 0;
    });
    PlaceholderReader::Instance().getfromFile();
    facade.ShowBanner(P::Menu, sdk::AdmobAdSize::Banner(), sdk::AdmobAdPosition::Bottom,
                      sdk::MaxBannerPosition::BottomCenter);
    EXPECT_TRUE(facade.bannerCalledBeforeInit);
    // One frame is enough to begin the ads start-up, which sends the init call.
    Frames(1);
    EXPECT_TRUE(facade.AdsSDKInitialized);
    EXPECT_TRUE(facade.SDKInitCallSent);
}

TEST_F(CorvantaTest, AnOpenAdPauseEndsFifteenSecondsAfterTheLastReenable) {
    Corvanta& facade = Start();
    {
        // The pause lasts as long as this object. It is held for 20 s, longer than the 15 s delay,
        // to show that the countdown begins only when the scope ends.
        Corvanta::ScopedOpenAdsPause pause = facade.PauseOpenAds();
        EXPECT_TRUE(facade.isOpenAdsPaused());
        Advance(20);
        EXPECT_TRUE(facade.isOpenAdsPaused()) << "held as long as the pause lives";
    }
    Advance(10);
    EXPECT_TRUE(facade.isOpenAdsPaused());
    facade.enableOpenAdsWhichWereTemporarilyPaused();  // starts the 15 s again
    // 20 s after the scope ended but only 10 s after the restart, so the pause still holds. The
    // next step makes it 15.1 s and ends it.
    Advance(10);
    EXPECT_TRUE(facade.isOpenAdsPaused());
    Advance(5.1);
    EXPECT_FALSE(facade.isOpenAdsPaused());
    // A count of one shows that the first countdown was replaced and did not also end the pause.
    EXPECT_EQ(log.Count("Corvanta: Temporary OpenAds Paused Disabled"), 1);
}

TEST_F(CorvantaTest, ARewardedVideoPausesOpenAdsUntilFifteenSecondsAfterItCloses) {
    Corvanta& facade = Start();
    // The scripted video closes after 2 s, so open ads should return at about 17 s.
    support::ScriptVideos(support::VideoAnswer::ClosedEarly, 2);
    facade.showRewardedVideoAds(P::Reward, nullptr, nullptr);
    EXPECT_TRUE(facade.isOpenAdsPaused());
    EXPECT_TRUE(facade.AdShowingAtTheMoment);
    Advance(2.1);
    EXPECT_FALSE(facade.AdShowingAtTheMoment);
    // The time is now 16.9 s, just short of 15 s after the close; the next 0.2 s passes that
    // point. The early close does not shorten the pause.
    Advance(14.8);
    EXPECT_TRUE(facade.isOpenAdsPaused());
    Advance(0.2);
    EXPECT_FALSE(facade.isOpenAdsPaused());
}

TEST_F(CorvantaTest, FirebaseFailuresLeaveTheDefaultsAndStartUpGoesOn) {
    // The dependency check itself fails here, so Firebase stays unusable and the getters keep
    // answering the caller's default, 3 instead of the served 5.
    Script(R"({"firebase": {"dependencies": {"outcome": "failure", "code": 7}}})");
    Serve("Lives", "5");
    Corvanta& facade = Start();
    Advance(1);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_FALSE(FirebaseManager::Instance()._FirebaseOkToUse);
    EXPECT_FALSE(FirebaseManager::Instance().canCallStartUpScene);
    EXPECT_EQ(facade.getRemoteLong("Lives", 3), 3);
    // The back-up timer still fires, but with canCallStartUpScene false it only logs that it
    // cannot go on.
    Advance(5);
    EXPECT_TRUE(log.Contains(
        "Corvanta: Cannot Call StartOpenAdLogic because of the check.: Call from Timer Logic"));

    // Activation failing: the completion is skipped and the back-up timer starts up.
    engine::ProcessState::ResetAll();
    sdk::StandIns::SetDataFolder(dir.string());
    // This time the dependencies resolve and only the activation fails, so Firebase counts as
    // usable although the fetch never reports completion.
    Script(R"({"firebase": {"activate": {"outcome": "failure"}}})");
    log.Clear();
    Start();
    Advance(1);
    EXPECT_TRUE(FirebaseManager::Instance()._FirebaseOkToUse);
    EXPECT_FALSE(log.ContainsFragment("FirebaseFetchData:Complete"));
    EXPECT_TRUE(FirebaseManager::Instance().canCallStartUpScene);
    // 5.1 s after the start the back-up timer has taken over. It also clears canCallStartUpScene,
    // which was still true at 1 s.
    Advance(4.1);
    EXPECT_TRUE(log.Contains("Firebase Not initialized timely, overriding Firebase."));
    EXPECT_FALSE(FirebaseManager::Instance().canCallStartUpScene);
}

TEST_F(CorvantaTest, TheRatingIsOfferedOnItsLevelUntilThePlayerHasRated) {
    // The bypass is true by default and has to be turned off for the facade to open its own
    // dialog.
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["Configs"]["Config"]["SDKEnableInAppReview"] = true;
        doc["Configs"]["Config"]["byPassCutomRateUsDialog"] = false;
    });
    Corvanta& facade = Start();
    engine::GameObject* dialog = engine::GameObject::Create("RateUsDialog");
    // Begins hidden, so finding it active later shows that the matching level opened it.
    dialog->SetActive(false);
    facade.RateUsDialog = dialog;
    // The level has to match exactly. "2/3" is the level asked about against the review level,
    // which the start forces to 3.
    EXPECT_FALSE(facade.ShowRateUsDialog(2));
    EXPECT_EQ(LastLayerLine(), "Level Not Matched.Rating Dialog will not be shown.2/3");
    EXPECT_TRUE(facade.ShowRateUsDialog(3));
    EXPECT_TRUE(dialog->activeSelf());
    // A stored value of 1 marks the player as having rated, which refuses even the matching level.
    facade.setUserReviewValue(1);
    EXPECT_FALSE(facade.ShowRateUsDialog(3));
    EXPECT_EQ(LastLayerLine(), "Cannot Show Review, Already done by User.");
    // The player has also rated by now, so this line shows that the switch is checked before the
    // rating.
    GooglePlayReviewManager::Instance()->EnableInAppReview = false;
    EXPECT_FALSE(facade.ShowRateUsDialog(3));
    EXPECT_EQ(LastLayerLine(), "Review System is Disabled.");
}

TEST_F(CorvantaTest, TheSmallerOperationsKeepTheirRules) {
    support::UseAdsConfig([](nlohmann::json& doc) {
        doc["Configs"]["Config"]["SDKEnableAdBreak"] = true;
        doc["Configs"]["Config"]["SDKAdBreakTimer"] = 2;
        doc["OpenAds"]["OpenAd"]["ShowOnResume"] = false;
    });
    Corvanta& facade = Start();
    // The generic ad-break timer: every AdBreakTimer seconds of game time.
    int breaks = 0;
    // With false the timer repeats: 4.1 s at 2 s each gives two breaks.
    facade.setAdBreakCallBack([&] { ++breaks; }, false);
    Advance(4.1);
    EXPECT_EQ(breaks, 2);
    facade.stopAdBreakLogic();
    Advance(4);
    EXPECT_EQ(breaks, 2);
    // With true it fires once: 6 s would hold three breaks, yet the count only goes from 2 to 3.
    facade.setAdBreakCallBack([&] { ++breaks; }, true);
    Advance(6);
    EXPECT_EQ(breaks, 3);
    facade.EnableAdBreak = false;
    facade.setAdBreakCallBack([&] { ++breaks; }, false);
    EXPECT_EQ(LastLayerLine(), "AdBreak is Disabled..Make sure it is enabled.");

    // Follows from ShowOnResume being turned off in the document above.
    EXPECT_FALSE(facade.getShowMultipleOpenAds());
    EXPECT_EQ(LastLayerLine(), "OpenAds are Disabled on Resume from Json");

    // Revenue is added up on the next frame; two reports in a frame both count.
    facade.updateUserLevelLTV(0.5, "Interestitial");
    facade.updateUserLevelLTV(0.25, "RewardedVideo");
    // Nothing is stored within the reporting frame; the next frame writes the sum, 0.5 + 0.25 =
    // 0.75, to the preference and the one-day cache.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("userLevelLTV"), 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("userLevelLTV"), 0.75f);
    EXPECT_DOUBLE_EQ(facade.previousOnedayAdRevenueCache, 0.75);

    const std::runtime_error failure("disk full");
    log.Clear();
    // The helper message comes before the exception's own text. The null call after it adds no
    // line, since the list holds exactly two.
    facade.LogException(&failure, "while saving");
    facade.LogException(nullptr);
    EXPECT_EQ(LayerLines(), (std::vector<std::string>{"Exception Helper Message: while saving",
                                                      "Exception: disk full"}));
}

TEST_F(CorvantaTest, WithTheDeveloperSwitchTheKeyNFlipsTheNetwork) {
    Corvanta& facade = Start();
    // The developer switch is off for this tap, so the frames that follow must leave the network
    // as it was.
    engine().input().InjectKeyTap(engine::Key::N);
    Frames(2);
    EXPECT_TRUE(sdk::Reachability::IsReachable()) << "players have no such key";
    DevMode::SetEnabled(true);
    // The same key now takes the network down, and the facade's own check sees it once that check
    // is enabled.
    engine().input().InjectKeyTap(engine::Key::N);
    Frames(2);
    EXPECT_FALSE(sdk::Reachability::IsReachable());
    facade.EnableNoInternetCheck = true;
    EXPECT_FALSE(facade.isInternetAvailable());
    // The failed check opened the dialog, so it is closed before the second tap flips the network
    // back.
    facade.disableNoInternetDialog();
    engine().input().InjectKeyTap(engine::Key::N);
    Frames(2);
    EXPECT_TRUE(facade.isInternetAvailable());
}

}  // namespace
