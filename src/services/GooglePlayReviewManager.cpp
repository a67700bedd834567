/// @file GooglePlayReviewManager.cpp
#include "services/GooglePlayReviewManager.h"

#include <string>

#include "platform/engine/core/Object.h"

// Fetches a review flow ahead of time; ShowRateUsDialog can launch only after the successful
// answer has stored it in _playReviewInfo. A failed request is logged and leaves that field as it
// was.
void GooglePlayReviewManager::loadData() {
    if (!EnableInAppReview) {
        Corvanta::LayerLog(kDisabled);
        return;
    }
    _reviewManager = true;
    engine::Ref<GooglePlayReviewManager> self(this);
    sdk::StoreReview::RequestReviewFlow(
        [self](const sdk::Outcome& outcome, std::shared_ptr<sdk::ReviewFlow> flow) {
            // The answer may arrive after this object is gone, so the reference is tested before
            // any member is touched.
            if (!self) return;
            if (!outcome.ok) {
                Corvanta::LayerLog(std::string(kLoadError) + outcome.message);
                return;
            }
            self->_playReviewInfo = std::move(flow);
        });
}

// True means the launch was handed to the store, not that it succeeded; a failure is reported
// later, in Launch's callback.
bool GooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        Corvanta::LayerLog(kDisabled);
        return false;
    }
    // Counted before the facade and flow checks, so a call that fails those still counts, while a
    // disabled one does not.
    ++storeReviewRequests_;
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return false;
    // Every path ends this pause; a launch keeps it for as long as the
    // store's dialog is up.
    Corvanta::ScopedOpenAdsPause asking = facade->PauseOpenAds();
    if (!_reviewManager || !_playReviewInfo) {
        Corvanta::LayerLog(kNothingToLaunch);
        return false;
    }
    Launch(std::move(asking));
    return true;
}

void GooglePlayReviewManager::Launch(Corvanta::ScopedOpenAdsPause pause) {
    Corvanta::LayerLog(kTryingToLaunch);
    // A flow is used once: taken now, so a second request cannot reuse it.
    std::shared_ptr<sdk::ReviewFlow> flow = std::move(_playReviewInfo);
    // From here ShowRateUsDialog returns false until loadData stores another flow.
    _playReviewInfo.reset();
    // Stored before the launch, so the pause outlives this function and is in place whenever the
    // callback runs.
    launchPause_ = std::move(pause);
    engine::Ref<GooglePlayReviewManager> self(this);
    sdk::StoreReview::LaunchReviewFlow(flow, [self](const sdk::Outcome& outcome) {
        if (!self) return;
        Corvanta* facade = Corvanta::Instance();
        if (!outcome.ok) {
            Corvanta::LayerLog(std::string(kShowError) + outcome.message);
            if (facade) facade->logEvent(kFailedEvent);
        } else {
            Corvanta::LayerLog(kShowing);
            if (facade) {
                Corvanta::ScopedOpenAdsPause shown = facade->PauseOpenAds();
                facade->logEvent(kShownEvent);
            }
        }
        // Reached on success and failure alike, with or without a facade.
        self->launchPause_.End();
    });
}
