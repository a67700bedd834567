/// @file AdmobRVInter.h
/// The AdMob rewarded interstitial. Until the ad formats load one, none is
/// ever available and a show fails as the network's does.
#pragma once

#include <functional>

#include "services/AdPlaceholders.h"
#include "services/ServiceInstance.h"

class AdmobRVInter : public ServiceComponent<AdmobRVInter> {
public:
    bool adFailed = false;
    bool invokeLoadCall = false;
    bool adCompleted = false;

    bool showAdmobRVInter(CorvantaPlaceholders placeHolderName,
                          std::function<void()> rewardedAdCompleted,
                          std::function<void()> rewardedFailedCallback);
    bool isRewardedIntertitialAvailable() const { return false; }
    void Update() override;

private:
    std::function<void()> completed_;
    std::function<void()> failed_;
};
