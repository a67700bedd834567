/// @file DailyNotification.h
/// The daily local notification that brings the player back: once per
/// process it asks for the notification permission, registers its channel,
/// cancels what was scheduled before and schedules one notification that
/// fires `Hours` from now and repeats at that interval.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/ProcessState.h"

class DailyNotification : public engine::Component {
public:
    static constexpr std::string_view kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr std::string_view kChannelDescription = "Generic notifications";
    static constexpr std::string_view kTitle = "Tilecairn";
    static constexpr std::string_view kCanceled = "Notification: Daily Notification Canceled.";
    static constexpr std::string_view kScheduled = "Notification: Scheduled Success.";
    static constexpr std::string_view kSchedulingFailed =
        "Notification: Exception in Scheduling...";
    static constexpr std::string_view kCreatingFailed = "Notification: Exception in Creating...";

    /// Scheduling has been done in this process (shared by every instance).
    static inline engine::ProcessWide<bool> isOnceDone{false};

    std::string channelID = "DailyNotification";
    std::string channelName = "DailyNotificationCH";
    int NotificationID = 1234;
    int Hours = 24;
    std::string MessageText;

    void Start() override;
    void ScheduleCustom();
};
