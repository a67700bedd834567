/// @file GooglePlayReviewManager.h
/// The store's in-app review: its switch (from the ads configuration) and
/// the request that opens the store's own review flow. The flow itself (and
/// its stand-in dialog) comes with the review and update work; until then a
/// request is counted.
#pragma once

#include "services/ServiceInstance.h"

class GooglePlayReviewManager : public ServiceComponent<GooglePlayReviewManager> {
public:
    /// Whether the game may offer a rating at all.
    bool EnableInAppReview = false;

    /// Opens the store's review flow.
    void ShowRateUsDialog() { ++storeReviewRequests_; }
    /// Prepares the review flow when enabled.
    void loadData() {}
    /// Times the store's review flow was opened.
    int storeReviewRequests() const { return storeReviewRequests_; }

private:
    int storeReviewRequests_ = 0;
};
