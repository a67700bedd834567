/// @file PlatformStandInsTest.cpp
/// Reachability over time, toasts, the browser and the services clock.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdScreen.h"
#include "platform/sdk/Browser.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/ServicesClock.h"
#include "platform/sdk/StandIn.h"
#include "platform/sdk/Toast.h"

namespace {

class PlatformStandIns : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        sdk::StandIns::Reset();
    }
    void TearDown() override {
        // The engine member is still alive here, because googletest destroys the fixture only
        // after TearDown. The clock is uninstalled separately so that the next test does not start
        // with a time left over from this one.
        sdk::StandIns::Reset();
        sdk::ServicesClock::Uninstall();
    }
    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(PlatformStandIns, ReachabilityFollowsItsTimelineAndTheDeveloperToggle) {
    EXPECT_TRUE(sdk::Reachability::IsReachable());
    // The entries are out of order on purpose. Taken by time they mean reachable from 1,
    // unreachable from 2 and reachable again from 3, whatever order they were given in.
    sdk::Reachability::SetTimeline({{2, false}, {1, true}, {3, true}});
    struct Case {
        double at;
        bool reachable;
    };
    // A change counts from its exact time: 1.9 is still reachable and 2.0 is not. The 1e-9 in the
    // wait absorbs rounding in the summed frame times, which could otherwise cost one frame too
    // many.
    for (const Case c :
         {Case{0.5, true}, Case{1.9, true}, Case{2.0, false}, Case{2.5, false}, Case{3.0, true}}) {
        while (engine.time().unscaledTime + 1e-9 < c.at) engine.StepFrames(1);
        EXPECT_EQ(sdk::Reachability::IsReachable(), c.reachable) << c.at;
    }
    // The timeline says reachable at this point, so the toggle has to win over it, and a second
    // toggle has to undo the first.
    sdk::Reachability::Toggle();
    EXPECT_FALSE(sdk::Reachability::IsReachable());
    EXPECT_TRUE(log.Contains("Stand-ins: network unreachable"));
    sdk::Reachability::Toggle();
    EXPECT_TRUE(sdk::Reachability::IsReachable());
}

TEST_F(PlatformStandIns, AToastShowsItsStripForAboutTwoSecondsAndLogsItsLine) {
    sdk::Toast::Show("Hello there");
    EXPECT_TRUE(log.Contains("Toast: Hello there"));
    auto* strip = engine.world().FindObjectOfType<sdk::ToastStrip>(true);
    ASSERT_TRUE(strip);
    engine::Text* label = strip->gameObject().GetComponentInChildren<engine::Text>(true);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Hello there");
    EXPECT_TRUE(label->gameObject().activeInHierarchy());
    engine.Advance(1.9);
    EXPECT_TRUE(label->gameObject().activeInHierarchy());
    sdk::Toast::Show("Second");  // replaces the first and starts its two seconds
    // This is 3.8 s after the first toast, whose own two seconds ended at 2.0. The label is still
    // up only if the second toast restarted the count.
    engine.Advance(1.9);
    EXPECT_TRUE(label->gameObject().activeInHierarchy());
    EXPECT_EQ(label->text, "Second");
    // 1.9 + 0.2 puts the second toast at 2.1 s, just past its end.
    engine.Advance(0.2);
    EXPECT_FALSE(label->gameObject().activeInHierarchy());
    // One strip served both toasts, and it outlives the hiding of its label.
    EXPECT_EQ(engine.world().FindObjectsOfType<sdk::ToastStrip>(true).size(), 1u);
}

TEST_F(PlatformStandIns, TheBrowserOnlyLogsTheAddress) {
    sdk::Browser::Open("https://example.org/privacy");
    EXPECT_TRUE(log.Contains("Browser: open https://example.org/privacy"));
}

TEST_F(PlatformStandIns, NowParsesOnlyRealDatesAndTimes) {
    using namespace std::chrono;
    // The expected value is built from sys_days, so the text is read as UTC with no shift to a
    // local zone.
    EXPECT_EQ(sdk::ServicesClock::Parse("2026-12-24T22:10:05"),
              sys_days{year{2026} / 12 / 24} + hours{22} + minutes{10} + seconds{5});
    EXPECT_EQ(sdk::ServicesClock::Parse("2028-02-29T00:00:00"), sys_days{year{2028} / 2 / 29});
    // Hour 24, second 60 and a trailing Z are refused, and so is February 29 in 2026, which is no
    // leap year. "+026" has the right length, so it catches a parser that takes a sign for a
    // digit.
    for (const char* bad :
         {"", "2026-12-24", "2026-12-24 22:10:05", "2026-13-01T00:00:00", "2026-02-29T00:00:00",
          "2026-12-24T24:00:00", "2026-12-24T23:60:00", "2026-12-24T23:59:60",
          "2026-12-24T22:10:05Z", "+026-12-24T22:10:05", "2026-1a-24T22:10:05"})
        EXPECT_FALSE(sdk::ServicesClock::Parse(bad)) << bad;
}

TEST_F(PlatformStandIns, HeadlessTheServicesClockIsTheStartPlusEngineTime) {
    const auto start = *sdk::ServicesClock::Parse("2026-12-24T12:00:00");
    sdk::ServicesClock::Install(sdk::ServicesClock::Mode::EngineTime, start);
    EXPECT_EQ(engine::Clock::Now(), start);
    // 90 frames of 1/60 s make 1.5 s.
    engine.StepFrames(90);
    EXPECT_NEAR(std::chrono::duration<double>(engine::Clock::Now() - start).count(), 1.5, 1e-6);
    // A second Install replaces the first. Real time now runs from the same start, and the five
    // seconds leave room for a slow machine.
    sdk::ServicesClock::Install(sdk::ServicesClock::Mode::Wall, start);
    EXPECT_LT(engine::Clock::Now() - start, std::chrono::seconds(5));
}

TEST_F(PlatformStandIns, TheAdOverlayCatchesUpWithAdsAndBannersAfterIdleFrames) {
    engine::Transform& overlay = sdk::AdOverlay::Ensure().transform();
    engine::Transform& banners = *overlay.Find("TestAdBanners");
    engine::GameObject& full = overlay.Find("TestAdFullScreen")->gameObject();
    // Only the addresses matter: they identify the owner when a banner is added and again when it
    // is removed.
    const int owners[2] = {};
    auto banner = [&](int i) {
        sdk::BannerOnScreen b;
        b.owner = &owners[i];
        b.position = i;
        return b;
    };
    engine.StepFrames(10);  // idle: nothing on the ad screen
    EXPECT_EQ(banners.childCount(), 0);

    sdk::AdScreen::AddBanner(banner(0));
    engine.StepFrames(1);
    // A single frame must be enough even after ten idle ones.
    ASSERT_EQ(banners.childCount(), 1);
    EXPECT_EQ(banners.GetChild(0)->gameObject().name(), "TestAdBanner0");
    engine.StepFrames(10);
    sdk::AdScreen::AddBanner(banner(1));
    engine.StepFrames(2);
    EXPECT_EQ(banners.childCount(), 2);
    sdk::AdScreen::RemoveBanner(&owners[0]);
    sdk::AdScreen::RemoveBanner(&owners[1]);
    engine.StepFrames(2);
    EXPECT_EQ(banners.childCount(), 0);

    // An ad up and closed, twice: the second must come up as the first did.
    for (int round = 0; round < 2; ++round) {
        sdk::AdScreen::Present({});
        engine.StepFrames(1);
        EXPECT_TRUE(full.activeSelf()) << round;
        engine.StepFrames(5);
        sdk::AdScreen::Close();
        engine.StepFrames(1);
        EXPECT_FALSE(full.activeSelf()) << round;
        // The extra frames show that the closed ad stays down, and they make the overlay idle
        // again before the next round.
        engine.StepFrames(5);
        EXPECT_FALSE(full.activeSelf()) << round;
    }
}

}  // namespace
