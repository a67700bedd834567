/// @file DailyNotificationTest.cpp
/// The daily notification: scheduled once per process, replacing what was
/// scheduled before; nothing for a non-positive interval.
#include "analytics/AnalyticsDevView.h"
#include "analytics/AnalyticsFixture.h"
#include "analytics/DailyNotification.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

class DailyNotificationTest : public fixture::AnalyticsFixture {};

TEST_F(DailyNotificationTest, OnlyTheFirstStartInAProcessSchedulesAndAnEarlierOneIsReplaced) {
    Create();
    // Sits in the schedule before the component starts; the single entry with id 1234 found below
    // shows that this one was cancelled.
    sdk::LocalNotifications::Send({99, "Old", "old", "old", "2026-01-01 10:00", 1});
    Frames(1);
    // Another copy in a later scene.
    auto* second =
        engine::GameObject::Create("SecondNotification")->AddComponent<DailyNotification>();
    // Differs from the first copy's 24, so the repeatHours check would reveal a schedule made by
    // this copy.
    second->Hours = 2;
    Frames(2);
    const auto& scheduled = sdk::LocalNotifications::scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 1234);
    EXPECT_EQ(scheduled[0].channel, "DailyNotification");
    EXPECT_EQ(scheduled[0].repeatHours, 24);
    EXPECT_EQ(scheduled[0].title, DailyNotification::kTitle);
    EXPECT_EQ(log.Count(std::string(DailyNotification::kScheduled)), 1);
    EXPECT_EQ(log.Count(std::string(DailyNotification::kCanceled)), 1);
    ASSERT_EQ(sdk::LocalNotifications::channels().size(), 1u);
    EXPECT_EQ(sdk::LocalNotifications::channels()[0].name, "DailyNotificationCH");
    EXPECT_EQ(sdk::LocalNotifications::requests(), 1);
}

TEST_F(DailyNotificationTest, ARefusedPermissionStillSchedules) {
    Script(R"({"notifications": {"permission": {"outcome": "failure"}}})");
    Create();
    Frames(3);
    // The optional tells a refusal (false) from a permission that was never asked for (empty).
    EXPECT_EQ(sdk::LocalNotifications::permissionGranted(), std::optional<bool>(false));
    EXPECT_EQ(sdk::LocalNotifications::scheduled().size(), 1u);
}

TEST_F(DailyNotificationTest, NoHoursSchedulesNothingAndSaysWhy) {
    Create();
    // Changed between Create and the first frame, since the component reads Hours when it starts.
    engine::Engine::Current().world().FindObjectOfType<DailyNotification>()->Hours = 0;
    Frames(1);
    EXPECT_TRUE(sdk::LocalNotifications::scheduled().empty());
    EXPECT_TRUE(log.Contains("Notification: Hours is 0, nothing is scheduled."));
    // The flag is set even though nothing was scheduled.
    EXPECT_TRUE(DailyNotification::isOnceDone);
}

TEST_F(DailyNotificationTest, TheDeveloperViewListsTheLastTwentyLinesAndWhatIsScheduled) {
    Ready();
    // 25 events sent to two services make 50 lines, enough to push the lines from start-up out of
    // the last twenty.
    for (int k = 0; k < 25; ++k) FirebaseManager::Instance().logEvent("Event" + std::to_string(k));
    const std::string shown = AnalyticsDevView::Contents();
    // Each event went to both services: the last twenty lines are events 15 to 24.
    EXPECT_EQ(shown.find("Event14\n"), std::string::npos);
    EXPECT_NE(shown.find("bytebrew custom Event15\n"), std::string::npos);
    EXPECT_NE(shown.find("firebase event Event24\n"), std::string::npos);
    EXPECT_NE(shown.find("#1234 DailyNotification at "), std::string::npos);
    EXPECT_NE(shown.find(" every 24 h: Tilecairn - "), std::string::npos);
}
