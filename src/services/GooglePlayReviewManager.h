/// @file GooglePlayReviewManager.h
/// The store's in-app review: its switch (from the ads configuration), the
/// review flow prepared once when the services are initialised, and its
/// launch. A prepared flow is used once, so the store's review appears at
/// most once per process. App-open ads stay paused while it is up.
#pragma once

#include <memory>
#include <string_view>

#include "platform/sdk/StoreReview.h"
#include "services/Corvanta.h"
#include "services/ServiceInstance.h"

class GooglePlayReviewManager : public ServiceComponent<GooglePlayReviewManager> {
public:
    static constexpr std::string_view kDisabled = "Cannot Show inApp Review its Disabled.";
    static constexpr std::string_view kLoadError = "inAppReviewDialog Error While Loading.: ";
    static constexpr std::string_view kNothingToLaunch =
        "inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because it has "
        "Failed or Shown once.";
    static constexpr std::string_view kTryingToLaunch =
        "inAppReviewDialog: Tyring to launch Review Dialog.";
    static constexpr std::string_view kShowError = "inAppReviewDialog Error While Showing..: ";
    static constexpr std::string_view kShowing = "inAppReviewDialog Showing";
    static constexpr std::string_view kShownEvent = "inAppReviewDialogShown";
    static constexpr std::string_view kFailedEvent = "inAppReviewDialogFailed";

    /// Whether the game may offer a rating at all.
    bool EnableInAppReview = false;
    /// The review client exists (created by loadData).
    bool _reviewManager = false;
    /// The prepared review flow; empty once used or when preparing failed.
    std::shared_ptr<sdk::ReviewFlow> _playReviewInfo;

    /// Prepares the review flow when enabled.
    void loadData();
    /// Launches the store's review; false when disabled or nothing is prepared.
    bool ShowRateUsDialog();
    /// Times the store's review was asked for while enabled.
    int storeReviewRequests() const { return storeReviewRequests_; }

private:
    void Launch(Corvanta::ScopedOpenAdsPause pause);
    int storeReviewRequests_ = 0;
    /// Held from the launch until the store's dialog is gone.
    Corvanta::ScopedOpenAdsPause launchPause_;
};
