/// @file AdmobRVInter.cpp
#include "services/AdmobRVInter.h"

#include "services/Corvanta.h"

bool AdmobRVInter::showAdmobRVInter(CorvantaPlaceholders, std::function<void()> rewardedAdCompleted,
                                    std::function<void()> rewardedFailedCallback) {
    completed_ = std::move(rewardedAdCompleted);
    failed_ = std::move(rewardedFailedCallback);
    Corvanta::LayerLog(
        "Admob RV Inter Failed to Show. Either it is Null of is not Able to Show. Trying to Load "
        "Again.");
    adFailed = true;
    invokeLoadCall = true;
    return false;
}

void AdmobRVInter::Update() {
    if (adCompleted) {
        adCompleted = false;
        if (completed_) completed_();
    }
    if (adFailed) {
        adFailed = false;
        if (failed_) failed_();
    }
    // The reload with back-off comes with the ad formats.
    invokeLoadCall = false;
}
