/// @file DailyNotification.cpp
#include "analytics/DailyNotification.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "platform/engine/core/Log.h"
#include "platform/engine/time/Clock.h"
#include "platform/sdk/AnalyticsStandIns.h"

namespace {

/// `when` as local "YYYY-MM-DD HH:MM".
std::string LocalTime(engine::Clock::TimePoint when) {
    // The cast changes only the resolution, because to_time_t accepts a system_clock time point in
    // that clock's own duration.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(when));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The text takes 16 characters and a terminator, well within the buffer.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
    return buffer;
}

}  // namespace

// The channel is registered before anything is sent to it, and older notifications are cancelled
// before the new one is scheduled, so repeated launches do not pile up reminders.
void DailyNotification::Start() {
    if (isOnceDone) return;
    sdk::LocalNotifications::RequestPermission(kPermission);
    sdk::LocalNotifications::RegisterChannel(
        {channelID, channelName, std::string(kChannelDescription), 3});
    // A failed cancellation is only logged, and scheduling still goes ahead.
    try {
        sdk::LocalNotifications::CancelAll();
        engine::Log::Info(std::string(kCanceled));
    } catch (const std::exception& e) {
        engine::Log::Info(std::string(kSchedulingFailed) + e.what());
    }
    ScheduleCustom();
    // Set even if nothing was scheduled, so a further Start on this object does not try again.
    isOnceDone = true;
}

void DailyNotification::ScheduleCustom() {
    // A zero or negative interval would fire at once and then without end.
    if (Hours <= 0) {
        engine::Log::Info("Notification: Hours is " + std::to_string(Hours) +
                          ", nothing is scheduled.");
        return;
    }
    try {
        sdk::LocalNotifications::Notification notification;
        notification.id = NotificationID;
        notification.channel = channelID;
        notification.title = std::string(kTitle);
        notification.text = MessageText;
        // With Hours at 24, a launch at 09:30 sets the first reminder for 09:30 the next day and
        // repeats it every 24 hours. Seconds are cut off by the format.
        notification.fireTime = LocalTime(engine::Clock::Now() + std::chrono::hours(Hours));
        notification.repeatHours = Hours;
        sdk::LocalNotifications::Send(std::move(notification));
        engine::Log::Info(std::string(kScheduled));
    } catch (const std::exception& e) {
        engine::Log::Info(std::string(kCreatingFailed) + e.what());
    }
}
