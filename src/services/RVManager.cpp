/// @file RVManager.cpp
#include "services/RVManager.h"

#include "platform/engine/time/Clock.h"
#include "services/PlaceholderReader.h"

namespace {

/// The entry's rewarded sub-object, after the null-entry and disabled lines.
const AdType* EnabledRewarded(Corvanta& facade, CorvantaPlaceholders p) {
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(p);
    if (!entry) facade.log(RVManager::kNullEntryLog);
    if (!entry->RV.Enabled) {
        facade.log(std::string(RVManager::kDisabledLog) + PlaceholderName(p));
        return nullptr;
    }
    return &entry->RV;
}

}  // namespace

bool RVManager::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                     std::function<void()> rewardedFailedCallback) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return false;
    const CorvantaPlaceholders p = facade->Placeholder_RV;
    adRequests_.push_back({"RV", p});
    if (!facade->AdsSDKInitialized) {
        facade->log(kNotInitializedLog);
        return false;
    }
    if (!EnabledRewarded(*facade, p)) return false;
    if (!VideoReady()) {
        if (rewardedFailedCallback) rewardedFailedCallback();
        loadRewardedVideoAds();
        return false;
    }
    pause_ = facade->PauseOpenAds();
    completed_ = std::move(rewardedAdCompleted);
    const bool rewarded = testRewarded_ == TestRewardedAnswer::Completed;
    // The network reports revenue as the video starts.
    facade->lastAdShownTime = engine::Clock::Now();
    facade->AdShowingAtTheMoment = true;
    Invoke([this, rewarded] { Closed(rewarded); }, testCloseAfter_, engine::TimeMode::Realtime);
    return true;
}

void RVManager::Closed(bool rewarded) {
    Corvanta* facade = Corvanta::Instance();
    if (facade) {
        facade->lastAdShownTime = engine::Clock::Now();
        facade->AdShowingAtTheMoment = false;
    }
    loadRewardedVideoAds();
    std::function<void()> completed = std::move(completed_);
    completed_ = nullptr;
    if (rewarded && completed) completed();
    pause_.End();
}

bool RVManager::isRewardedVideoAdAvailable(CorvantaPlaceholders placeholer) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade || !EnabledRewarded(*facade, placeholer)) return false;
    if (VideoReady()) return true;
    loadRewardedVideoAds();
    return false;
}

void RVManager::loadRewardedVideoAds() {}

void RVManager::TestScriptRewardedVideos(TestRewardedAnswer answer, double closeAfterSeconds) {
    testRewarded_ = answer;
    testCloseAfter_ = closeAfterSeconds;
}
