/// @file StartUpTest.cpp
/// The services' start-up from the real splash: every path to the main
/// menu with scripted stand-ins (the menu released exactly once, on the
/// timers start-up promises), the launch app-open ad, and the resume rules
/// driven by focus changes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "economy/Preferences.h"
#include "frontend/MainMenuController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/ServicesClock.h"
#include "platform/sdk/StandIn.h"
#include "platform/sdk/TestAd.h"
#include "scenes/SplashScene.h"
#include "services/AdmobOpenAds.h"
#include "services/Corvanta.h"
#include "support/Services.h"

namespace {

namespace fs = std::filesystem;
using sdk::AdNetwork;
using sdk::AdNetworkKind;

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        // Process id and test name make the folder unique, so test processes running side by side
        // don't delete each other's files.
        dir_ = fs::temp_directory_path() /
               ("tilecairn-startup-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // An ofstream does not create directories, so without this Script() would silently write
        // nothing.
        fs::create_directories(dir_ / "server" / "firebase");
    }
    void TearDown() override {
        // The engine goes first, while the clock, the process state and the folder it works with
        // still exist.
        engine_.reset();
        sdk::ServicesClock::Uninstall();
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        fs::remove_all(dir_);
    }

    void Script(const nlohmann::json& script) {
        std::ofstream(dir_ / "server" / "stand-ins.json") << script.dump();
    }
    /// Sessions already played on this device.
    void PlayedSessions(int n) { engine::PlayerPrefs::SetInt("SDKsessionNumber", n); }

    /// The real splash, and a bare "MainMenu" that only marks its arrival.
    void Launch(std::string_view first = scenes::kSplashSceneName) {
        sdk::StandIns::SetDataFolder(dir_.string());
        engine_ = std::make_unique<engine::Engine>();
        // The clock starts at a fixed moment and moves with engine time, so waits of seconds or
        // hours give the same result on every run and take no real waiting.
        sdk::ServicesClock::Install(sdk::ServicesClock::Mode::EngineTime,
                                    *sdk::ServicesClock::Parse("2026-12-24T12:00:00"));
        // Tests that loop launch several times. With the old sink left in place, one arrival would
        // be recorded twice and break the count of one.
        if (sink_ >= 0) engine::Log::RemoveSink(sink_);
        auto& scenes = engine_->scenes();
        scenes.Register(std::string(scenes::kSplashSceneName), 0, scenes::BuildSplashScene);
        // The menu's own start (it opens the gates); past the tutorial, so it waits for Play.
        engine::PlayerPrefs::SetInt("_clevel", 3);
        scenes.Register("MainMenu", 1, [] {
            scenes::EnsurePersistentServices();
            engine::GameObject::Create("MainMenuController")->AddComponent<MainMenuController>();
        });
        // Unscaled time is stored, so a slowed or halted game clock does not distort the arrival
        // time. The sink reads engine_, which therefore has to be alive whenever this line is
        // logged.
        sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
            if (e.text == "Scene loaded: MainMenu") menuAt_.push_back(engine_->time().unscaledTime);
        });
        // A failed ASSERT leaves only Launch(); the calling test carries on.
        ASSERT_TRUE(scenes::OpenFirstScene(scenes, first));
    }
    void Run(double seconds) { engine_->Advance(seconds); }
    /// Runs until the menu arrives (or `limit` real seconds pass).
    double RunToMenu(double limit = 60) {
        while (menuAt_.empty() && engine_->time().scriptTime() < limit) engine_->StepFrames(1);
        // The -1 for a menu that never came lies below every lower bound used here, but an upper
        // bound alone would accept it. The test that checks only an upper bound therefore also
        // counts menuAt_.
        return menuAt_.empty() ? -1 : menuAt_.front();
    }
    Corvanta& facade() { return *Corvanta::Instance(); }
    AdmobOpenAds& admob() { return *AdmobOpenAds::Instance(); }
    bool Tap(std::string_view widget) {
        engine::GameObject* w = engine::ui::FindWidget(widget);
        // A missing widget gives false instead of a crash, so callers can assert on the result.
        if (!w) return false;
        engine::ui::TapWidget(*w);
        engine_->StepFrames(2);
        return true;
    }
    void CloseTestAd() {
        // The close button can be used only after the ad's minimum time, so the run goes slightly
        // past it.
        Run(sdk::kTestAdCloseAfter + 0.1);
        ASSERT_TRUE(Tap(sdk::kTestAdCloseButtonName));
    }
    void Focus(bool on) {
        engine_->SendApplicationFocus(on);
        engine_->StepFrames(1);
    }

    engine::ScopedMemoryPrefs prefs_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
    // One entry per arrival, so its size tells how often the menu was released.
    std::vector<double> menuAt_;
    fs::path dir_;
    // Negative means that no sink is installed.
    int sink_ = -1;

public:
    ~StartUp() override {
        // The sink captures this, so it is removed in the destructor body, before the members it
        // writes to are destroyed.
        if (sink_ >= 0) engine::Log::RemoveSink(sink_);
    }
};

// The splash switches the services on at 3 s; the consent update, Firebase
// and the fetch (0.4 s) follow within half a second.
constexpr double kServicesOn = 3.0;

struct PathCase {
    const char* name;
    nlohmann::json script;
    int playedSessions;
    double menuFrom, menuTo;  ///< real seconds since launch
    bool adSdksStarted;
};

TEST_F(StartUp, EveryPathReleasesTheMenuOnceOnItsTimer) {
    // The windows add up the timers on each path. With a consent update that never answers, the
    // services come on at 3 s, the update counts as an error after 10 s and the 5 s delay follows:
    // 18 s, plus a little for frames, hence 18.2 to 19.0. When activation fails, the 5 s back-up
    // timer and the 5 s delay give 3 + 5 + 5 = 13 s, inside 12.8 to 13.6.
    const PathCase cases[] = {
        {"fetch ok, no launch ad in the first session", {}, 0, 8.3, 9.0, true},
        {"fetch fault", {{"firebase", {{"fetch", {{"outcome", "failure"}}}}}}, 0, 8.3, 9.0, true},
        // No fetch completion: the 5 s back-up timer starts the open-ad logic.
        {"activation fails",
         {{"firebase", {{"activate", {{"outcome", "failure"}}}}}},
         0,
         kServicesOn + 10 - 0.2,
         kServicesOn + 10.6,
         true},
        {"dependencies missing",
         {{"firebase", {{"dependencies", {{"outcome", "failure"}, {"code", 3}}}}}},
         0,
         8.0,
         8.8,
         true},
        {"consent error",
         {{"consent", {{"update", {{"outcome", "failure"}}}}}},
         0,
         8.3,
         9.0,
         false},
        // The update never answers: after 10 s it counts as an error.
        {"consent never answering",
         {{"consent", {{"update", {{"latency", 1000}}}}}},
         0,
         kServicesOn + 15.2,
         kServicesOn + 16.0,
         false},
        {"launch ad failed",
         {{"admob", {{"appOpenLoad", {{"outcome", "failure"}, {"latency", 0.5}}}}}},
         1,
         kServicesOn + 1.0,
         kServicesOn + 1.8,
         true},
        // The shipped maximum wait (7 s) ends the splash; the ad comes later.
        {"launch ad later than the maximum wait",
         {{"admob", {{"appOpenLoad", {{"latency", 20}}}}}},
         1,
         kServicesOn + 7.3,
         kServicesOn + 8.2,
         true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ProcessState::ResetAll();
        menuAt_.clear();
        engine_.reset();
        Script(c.script);
        // Each case gets an empty store of its own, so the session count saved by one case cannot
        // turn the next into a later session. It must exist before PlayedSessions() writes to it.
        engine::ScopedMemoryPrefs prefs;
        if (c.playedSessions) PlayedSessions(c.playedSessions);
        Launch();
        const double at = RunToMenu();
        EXPECT_GE(at, c.menuFrom);
        EXPECT_LE(at, c.menuTo);
        // The longest wait in the table is the 20 s ad load, so 40 s also covers an ad that
        // arrives after the menu.
        Run(40);  // every later timer (back-up, maximum wait) has run out
        EXPECT_EQ(menuAt_.size(), 1u) << "the menu is released exactly once";
        EXPECT_EQ(AdNetwork::Of(AdNetworkKind::AdMob).initializeCalls() > 0, c.adSdksStarted);
        EXPECT_FALSE(sdk::TestAd::Showing()) << "no launch ad shown on these paths";
        // Ends the engine while this case's store is still in scope.
        engine_.reset();
    }
}

TEST_F(StartUp, ALaunchAdLoadedInTimeShowsOverTheMenuAndOpensTheTimeGate) {
    // One earlier session makes this the second; in the first, no launch ad is shown.
    PlayedSessions(1);
    Launch();
    const double at = RunToMenu();
    EXPECT_GT(at, kServicesOn + 1.3);  // AdMob ready (0.3 s), then the load (1 s)
    EXPECT_LT(at, kServicesOn + 2.2);
    Run(0.3);
    EXPECT_TRUE(sdk::TestAd::Showing());
    EXPECT_TRUE(engine_->applicationPaused());
    EXPECT_TRUE(facade().OpenAdBG->activeSelf());
    const double gameTime = engine_->time().time;
    // Advances the engine by 3 s of real time; time.time must not move, because the ad pauses the
    // application.
    Run(3);
    EXPECT_EQ(engine_->time().time, gameTime) << "game time stands still under the ad";
    CloseTestAd();
    EXPECT_FALSE(engine_->applicationPaused());
    // The background behind the ad is taken down shortly after the close, not in the same step.
    Run(0.1);
    EXPECT_FALSE(facade().OpenAdBG->activeSelf());
    EXPECT_TRUE(facade().canShowInterBecauseOfTimeCheck()) << "the launch ad moves the gate back";
    EXPECT_EQ(menuAt_.size(), 1u);
}

TEST_F(StartUp, DeclinedConsentStartsFirebaseButNoAdSdkAndTheMenuFollows) {
    // With a form required, start-up holds at the consent dialog until a button is tapped.
    Script({{"consent", {{"formRequired", true}}}});
    PlayedSessions(1);
    Launch();
    Run(kServicesOn + 0.5);
    ASSERT_TRUE(sdk::Consent::FormShowing());
    ASSERT_TRUE(Tap(sdk::kDoNotConsentButtonName));
    // The 5 to 6 s window counts from the answer, since how long the form stays open is up to the
    // player.
    const double answered = engine_->time().unscaledTime;
    const double at = RunToMenu();
    EXPECT_GT(at, answered + 5);
    EXPECT_LT(at, answered + 6);
    EXPECT_TRUE(FirebaseManager::Instance()._FirebaseOkToUse);
    EXPECT_EQ(AdNetwork::Of(AdNetworkKind::AdMob).initializeCalls(), 0);
    EXPECT_EQ(AdNetwork::Of(AdNetworkKind::Max).initializeCalls(), 0);
    // The session number alone would allow a launch ad, so zero loads here are the result of the
    // declined consent.
    EXPECT_EQ(AdNetwork::Of(AdNetworkKind::AdMob).appOpenLoads(), 0);
    EXPECT_FALSE(facade().adsConsentGiven);
    EXPECT_FALSE(sdk::MaxSdk::IsAdReady(facade().ApplovoinInterestitialUnitID));
}

TEST_F(StartUp, TheNetworksFirstLoadsFillTheInterstitialAndTheRewardedVideo) {
    PlayedSessions(1);
    Launch();
    RunToMenu();
    // The launch ad goes up over the menu; the loads are answered once it
    // has closed.
    Run(0.3);
    CloseTestAd();
    Run(2);
    EXPECT_TRUE(sdk::MaxSdk::IsAdReady(facade().ApplovoinInterestitialUnitID));
    EXPECT_TRUE(sdk::MaxSdk::IsAdReady(facade().ApplovoinRewardedVideoUnitID));
}

TEST_F(StartUp, GivenConsentIsCachedAndReachesMaxWithTheChildDirectedSettings) {
    Script({{"consent", {{"formRequired", true}}}});
    Launch();
    Run(kServicesOn + 0.5);
    ASSERT_TRUE(Tap(sdk::kConsentButtonName));
    RunToMenu();
    // Read after the menu has arrived, by which time the consent tapped above has been handed on
    // to the network.
    const sdk::AdNetworkPrivacy& max = AdNetwork::Of(AdNetworkKind::Max).privacy();
    EXPECT_TRUE(max.hasUserConsent);
    EXPECT_FALSE(max.ageRestrictedUser);
    EXPECT_EQ(max.userId, "USER_ID");
    // The answer is written to the server folder, where a later start can find it.
    EXPECT_TRUE(fs::exists(dir_ / "server" / "consent.json"));
}

TEST_F(StartUp, ShowOnLaunchOffAndAdsRemovedReleaseTheMenuWithoutALaunchAd) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "ShowOnLaunch off" : "ads removed");
        engine::ProcessState::ResetAll();
        engine_.reset();
        menuAt_.clear();
        // Undoes the first variant's configuration, so that the second one tests removed ads
        // alone.
        engine::TextResources::ClearOverrides();
        engine::ScopedMemoryPrefs prefs;
        PlayedSessions(1);
        // Either change has to be made before Launch(), because start-up reads both.
        if (variant == 0)
            support::UseAdsConfig(
                [](nlohmann::json& d) { d["OpenAds"]["OpenAd"]["ShowOnLaunch"] = false; });
        else
            Preferences::Set(Preferences::kRemoveAds, 1);
        Launch();
        const double at = RunToMenu();
        // ShowOnLaunch off: the 5 s delay; ads removed: at once when AdMob is ready.
        EXPECT_LT(at, variant == 0 ? kServicesOn + 6 : kServicesOn + 1);
        // Ten seconds outlast the 7 s maximum wait, so a second release by that timer would be
        // counted.
        Run(10);
        EXPECT_EQ(menuAt_.size(), 1u);
        EXPECT_FALSE(sdk::TestAd::Showing());
        // The show count covers the whole run, whereas Showing() only describes this instant.
        EXPECT_EQ(AdNetwork::Of(AdNetworkKind::AdMob).appOpenShows(), 0);
        engine_.reset();
    }
}

TEST_F(StartUp, TheFirstLaunchPreloadsAnAdForLaterAndAnswersSessionOne) {
    Launch();
    const double at = RunToMenu();
    EXPECT_GT(at, kServicesOn + 5);
    // No session was stored beforehand, so start-up itself counted this launch as number 1.
    EXPECT_EQ(facade().SDKsessionNumber, 1);
    EXPECT_TRUE(admob().IsOpenAdAvailable()) << "pre-loaded for a later resume";
    EXPECT_FALSE(sdk::TestAd::Showing());
    EXPECT_TRUE(log_.Contains("Corvanta: " + std::string(OpenAdsManager::kNotWaitingLog)));
}

TEST_F(StartUp, NoHeldLoadMeansTheMenuLoadsAtOnceAndOnlyOnce) {
    Launch();
    Run(kServicesOn + 0.1);
    // Drops the held scene load while the menu is still waiting, which forces setMainmenuScene()
    // to load it directly. The second call checks that a repeated release is ignored.
    facade().SceneSwitchasyncOperation.reset();
    facade().setMainmenuScene();
    facade().setMainmenuScene();
    Run(0.5);
    EXPECT_EQ(menuAt_.size(), 1u);
    EXPECT_TRUE(log_.Contains("Corvanta: " + std::string(Corvanta::kMenuLoadedAtOnce)));
}

TEST_F(StartUp, SDKStartTimeReportsWholeSecondsNeverBelowZero) {
    PlayedSessions(1);
    Launch();
    RunToMenu();
    std::vector<std::pair<std::string, std::string>> params;
    int sent = 0;
    // Counts the event and keeps the parameters of the last match; the count of 1 below makes that
    // the only one.
    for (const sdk::AnalyticsLine& line : sdk::AnalyticsLog::Recorded())
        if (line.service == "firebase" && line.name == "SDKStartTime") {
            ++sent;
            params = line.TextParams();
        }
    EXPECT_EQ(sent, 1);
    // Has to stop the test on failure, because the next lines index params[0].
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].first, "Seconds");
    EXPECT_EQ(params[0].second, "1");
}

// Resume ------------------------------------------------------------------------------

class Resume : public StartUp {
protected:
    /// The second session, the launch ad shown and closed; an ad is loaded again.
    void Launched() {
        // With one earlier session this launch is number 2, the lowest session in which a resume
        // ad is allowed.
        PlayedSessions(1);
        Launch();
        RunToMenu();
        Run(0.3);
        ASSERT_TRUE(sdk::TestAd::Showing());
        CloseTestAd();
        Run(2.5);  // the next ad is asked for a second after the close
        ASSERT_TRUE(admob().IsOpenAdAvailable());
    }
    /// Focus lost and regained; whether a resume ad came up.
    bool Resumed() {
        Focus(false);
        Focus(true);
        Run(0.3);
        const bool shown = sdk::TestAd::Showing();
        // Closing the ad leaves the screen free, but the loaded ad is then spent and the next one
        // takes time to load. That is why the tests expect a shown ad only in their last call; a
        // refused one leaves the loaded ad in place.
        if (shown) CloseTestAd();
        return shown;
    }
};

TEST_F(Resume, AfterAnInterstitialRefusedAt20SecondsShownAt31) {
    Launched();
    facade().lastAdShownTime = engine::Clock::Now();  // an interstitial closed now
    // Refused at about 20 s; the further 11 s bring the gap to about 31 s, where it is allowed.
    Run(20);
    EXPECT_FALSE(Resumed());
    Run(11);
    EXPECT_TRUE(Resumed());
}

TEST_F(Resume, RefusedWhilePausedAndUntil15SecondsAfterTheReenable) {
    Launched();
    // Gets past the gap required after the launch ad, so the pause is the only remaining reason
    // for a refusal.
    Run(31);
    facade().pauseOpenAdsTemporarily();
    EXPECT_FALSE(Resumed());
    facade().enableOpenAdsWhichWereTemporarilyPaused();
    // The first try comes about 14 s after the re-enable. The 0.3 s spent in Resumed() and another
    // 1.5 s take the second past 15 s.
    Run(14);
    EXPECT_FALSE(Resumed());
    Run(1.5);
    EXPECT_TRUE(Resumed());
}

TEST_F(Resume, RefusedBelowTheResumeSessionAndWhileAnAdIsShowing) {
    Launched();
    Run(31);
    // Each condition is set alone and then put back. The final success shows that nothing else
    // caused the refusals.
    facade().AdShowingAtTheMoment = true;
    EXPECT_FALSE(Resumed());
    facade().AdShowingAtTheMoment = false;
    facade().SDKsessionNumber = 1;  // below ResumeOpenAdSessionNumber 2
    EXPECT_FALSE(Resumed());
    facade().SDKsessionNumber = 2;
    EXPECT_TRUE(Resumed());
}

TEST_F(Resume, AnAdOlderThanFourHoursReloadsInsteadOfShowing) {
    Launched();
    // Taken before the jump, because the launch has already caused loads of its own.
    const int loads = AdNetwork::Of(AdNetworkKind::AdMob).appOpenLoads();
    engine_->Step(4 * 3600 + 1);  // one long frame: the services clock moves with it
    EXPECT_FALSE(Resumed());
    // Exactly one more load: the expired ad is replaced once, and the new one is not shown on this
    // resume.
    EXPECT_EQ(AdNetwork::Of(AdNetworkKind::AdMob).appOpenLoads(), loads + 1);
    EXPECT_TRUE(log_.Contains("Corvanta: " + std::string(OpenAdsManager::kNotAvailableLog)));
}

}  // namespace
