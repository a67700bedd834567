/// @file AdmobRVInter.h
/// The AdMob rewarded interstitial (the fixed "RVInters" entry). It always
/// exists and loads on demand; a show with nothing loaded fails on the next
/// frame and asks for a load with back-off. Closed with the reward earned
/// in that show: the completed callback; otherwise the failed one.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/sdk/AdNetworks.h"
#include "services/AdPlaceholders.h"
#include "services/Corvanta.h"
#include "services/ServiceInstance.h"

class AdmobRVInter : public ServiceComponent<AdmobRVInter> {
public:
    static constexpr std::string_view kNotReadyLog =
        "Admob RV Inter Failed to Show. Either it is Null of is not Able to Show. Trying to Load "
        "Again.";
    static constexpr std::string_view kClosedLog =
        "Rewarded interstitial ad full screen content closed.";

    std::shared_ptr<sdk::AdmobFullScreenAd> _rewardedInterstitialAd;
    int retryAttempt = 0;
    double retryDelay = 0;
    bool CurrentlyTheAdIsBeingLoaded = false;
    bool adRewarded = false;
    bool adCompleted = false;
    bool adFailed = false;
    bool invokeLoadCall = false;
    std::function<void()> rvCompletedCallBack;
    std::function<void()> rvFailedCallBack;

    bool showAdmobRVInter(CorvantaPlaceholders placeHolderName,
                          std::function<void()> rewardedAdCompleted,
                          std::function<void()> rewardedFailedCallback);
    bool isRewardedIntertitialAvailable() const;
    void loadAdmobRVInter();
    /// A reload after 2, 4, 8 ... 64 s.
    void invokeLoadAd();
    void log(std::string_view msg) { Corvanta::LayerLog(msg); }

    void Update() override;
    void OnDestroy() override;

private:
    void AttachEvents(sdk::AdmobFullScreenAd& ad);
    Corvanta::ScopedOpenAdsPause openAdsPause_;
};
