/// @file AppUpdate.h
/// Stand-in for the store's in-app update (the flexible kind): the update
/// information (availability, days the update has waited, priority), the
/// start of a flexible update, drawn as the store's dialog with a download
/// that progresses, and the completion that installs it. stand-ins.json's
/// "update" member scripts it:
///
///     "update": {"info": {...operation script..., "available": true,
///                         "staleness": 3, "priority": 4},
///                "start": {...operation script..., "download": 2,
///                          "answer": "accept" | "decline"},
///                "complete": {...operation script...}}
///
/// Without a script the information says no update is available, and
/// starting one then fails as the store does.
#pragma once

#include <functional>
#include <string_view>

#include "platform/sdk/StandIn.h"

namespace sdk {

inline constexpr std::string_view kAppUpdateDialogName = "AppUpdateDialog";
inline constexpr std::string_view kAppUpdateAcceptName = "AppUpdateAcceptButton";
inline constexpr std::string_view kAppUpdateDeclineName = "AppUpdateDeclineButton";

/// Error codes the store reports.
inline constexpr int kUpdateUnavailable = -2;
inline constexpr int kUpdateCancelled = -6;
inline constexpr int kUpdateNotDownloaded = -7;

struct AppUpdateInfo {
    bool available = false;
    int clientVersionStalenessDays = 0;
    int updatePriority = 0;
};

struct AppUpdateOptions {
    bool flexible = true;
    bool allowAssetPackDeletion = false;
};

/// The request of a started update: done once the store has answered and,
/// when accepted, the download has finished.
struct AppUpdateRequest {
    bool isDone = false;
    float downloadProgress = 0;
    Outcome outcome;
};

class AppUpdate {
public:
    static void RequestAppUpdateInfo(std::function<void(const Outcome&, AppUpdateInfo)> done);
    /// Starts the update; the request is filled in as it goes.
    static void StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options,
                            std::shared_ptr<AppUpdateRequest> request);
    /// Installs the downloaded update: on success the application would
    /// restart, so `done` runs only with a failure.
    static void CompleteUpdate(std::function<void(const Outcome&)> done);
    /// The dialog's buttons.
    static void Answer(bool accept);
    static bool DialogShowing();
    static bool Installed();
    static void Reset();
};

}  // namespace sdk
