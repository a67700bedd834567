/// @file AdmobRVInter.cpp
#include "services/AdmobRVInter.h"

#include <cstdio>

#include "services/AdReports.h"
#include "services/RetryBackOff.h"

namespace {

using Status = FirebaseManager::AdStatus;
// Names the format in each report this class sends, so requests, clicks, payments and failed shows
// are all counted under one heading.
constexpr auto kFormat = FirebaseManager::AdFormats::RewardedInterestitial;

// Gives the placement that events are reported under. It is read from the facade at the moment of
// the event, and falls back to Default when there is no facade.
CorvantaPlaceholders RVInterPlacement() {
    const Corvanta* facade = Corvanta::Instance();
    return facade ? facade->Placeholder_RVInter : CorvantaPlaceholders::Default;
}

}  // namespace

// Ends the open-ads pause here as well, because once the component is gone the closed and failed
// handlers return early and would leave the pause in force.
void AdmobRVInter::OnDestroy() {
    if (_rewardedInterstitialAd) _rewardedInterstitialAd->Destroy();
    _rewardedInterstitialAd.reset();
    openAdsPause_.End();
    ServiceComponent::OnDestroy();
}

// True only when an ad is held and the SDK says that it can be shown, so a held ad can still count
// as unavailable.
bool AdmobRVInter::isRewardedIntertitialAvailable() const {
    return _rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd();
}

void AdmobRVInter::loadAdmobRVInter() {
    // Lets one request run at a time. A failed load and the show handlers clear the flag; a
    // successful load leaves it set until the ad opens or fails to open.
    if (CurrentlyTheAdIsBeingLoaded) return;
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    CurrentlyTheAdIsBeingLoaded = true;
    AdReports::logAdmobData(Status::AdRequest, kFormat, facade->Placeholder_Inter);
    // The old ad is given up before the new request goes out, so nothing can be shown until the
    // answer arrives.
    if (_rewardedInterstitialAd) _rewardedInterstitialAd->Destroy();
    _rewardedInterstitialAd.reset();
    engine::Ref<AdmobRVInter> self(this);
    sdk::AdmobFullScreenAd::Load(
        sdk::AdUnitFormat::RewardedInterstitial, facade->AdmobRVInterID,
        [self](std::shared_ptr<sdk::AdmobFullScreenAd> ad, std::optional<std::string> error) {
            if (!self) return;
            // An error and a missing ad are treated alike. This branch frees the flag but queues
            // no reload; the next show that finds nothing ready does that.
            if (error || !ad) {
                self->log("rewarded interstitial ad failed to load an ad with error : " +
                          error.value_or(""));
                self->CurrentlyTheAdIsBeingLoaded = false;
                return;
            }
            self->log("Rewarded interstitial ad loaded with response : " + ad->ResponseInfo());
            self->_rewardedInterstitialAd = ad;
            // The handlers go on as soon as the ad is stored, before a show can find it, so none
            // of its show events is missed.
            self->AttachEvents(*ad);
        });
}

// The show handlers mostly set flags, and Update turns these into callbacks and reloads on a later
// frame. Each handler holds a Ref and tests it first, since an event may arrive after the
// component is gone.
void AdmobRVInter::AttachEvents(sdk::AdmobFullScreenAd& ad) {
    engine::Ref<AdmobRVInter> self(this);
    ad.OnAdPaid = [self](sdk::AdValue value) {
        if (!self) return;
        char line[128];
        // Prints the raw amount: a Value of 1200 in USD gives "paid 1200 USD." Text beyond the 127
        // characters the buffer can hold is cut off.
        std::snprintf(line, sizeof line, "Rewarded interstitial ad paid %lld %s.", value.Value,
                      value.CurrencyCode.c_str());
        self->log(line);
        AdReports::trackAdmobRevenue(value, kFormat);
        AdReports::logAdmobData(Status::AdPaid, kFormat, RVInterPlacement(), &value);
    };
    ad.OnAdImpressionRecorded = [self] {
        if (self) self->log("Admob Rewarded interstitial ad recorded an impression.");
    };
    ad.OnAdClicked = [self] {
        if (!self) return;
        self->log("Rewarded interstitial ad was clicked.");
        AdReports::logAdmobData(Status::AdClick, kFormat, RVInterPlacement());
    };
    ad.OnAdFullScreenContentOpened = [self] {
        if (!self) return;
        self->CurrentlyTheAdIsBeingLoaded = false;
        if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = true;
    };
    ad.OnAdFullScreenContentClosed = [self] {
        if (!self) return;
        self->openAdsPause_.End();
        if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = false;
        self->log(kClosedLog);
        // The reward callback of the show decides the outcome: if it ran before the close, the
        // show counts as completed, otherwise as failed. The mark is used up here.
        if (self->adRewarded) {
            self->adRewarded = false;
            self->adCompleted = true;
        } else {
            self->adFailed = true;
        }
        self->CurrentlyTheAdIsBeingLoaded = false;
        self->invokeLoadCall = true;
    };
    ad.OnAdFullScreenContentFailed = [self](std::string error) {
        if (!self) return;
        self->openAdsPause_.End();
        if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = false;
        self->CurrentlyTheAdIsBeingLoaded = false;
        // A show that never opened pays nothing, so the mark is dropped and only the failed
        // callback follows.
        self->adRewarded = false;
        self->adFailed = true;
        self->log("Rewarded interstitial ad failed to open full screen content with error : " +
                  error);
        self->invokeLoadCall = true;
    };
}

// Returns true when the ad was handed to the SDK, not when it opened; an error in opening comes
// later through the failed handler. The callbacks replace those of the previous show.
bool AdmobRVInter::showAdmobRVInter(CorvantaPlaceholders placeHolderName,
                                    std::function<void()> rewardedAdCompleted,
                                    std::function<void()> rewardedFailedCallback) {
    rvCompletedCallBack = std::move(rewardedAdCompleted);
    rvFailedCallBack = std::move(rewardedFailedCallback);
    // Nothing earned in an earlier show counts for this one.
    adRewarded = false;
    if (isRewardedIntertitialAvailable()) {
        // The pause is kept in a member because it must outlast this call; the closed or failed
        // handler ends it.
        if (Corvanta* facade = Corvanta::Instance()) openAdsPause_ = facade->PauseOpenAds();
        engine::Ref<AdmobRVInter> self(this);
        _rewardedInterstitialAd->Show(
            [self] {
                if (self) self->adRewarded = true;
            },
            PlaceholderName(placeHolderName));
        return true;
    }
    log(kNotReadyLog);
    // Only flags are set, so the caller gets false first and the failed callback runs from Update.
    adFailed = true;
    invokeLoadCall = true;
    AdReports::logAdmobData(Status::AdFailedToShow, kFormat, RVInterPlacement());
    return false;
}

// The delayed call goes through the guard in loadAdmobRVInter, so a reload that comes due while
// the loading flag is set does nothing.
void AdmobRVInter::invokeLoadAd() {
    retryDelay = NextRetryDelay(retryAttempt);
    Invoke([this] { loadAdmobRVInter(); }, retryDelay, engine::TimeMode::Game);
}

void AdmobRVInter::Update() {
    if (adCompleted) {
        // The flag is cleared before the call, so one raised again during the callback is kept and
        // not wiped out afterwards.
        adCompleted = false;
        if (rvCompletedCallBack) rvCompletedCallBack();
    }
    if (adFailed) {
        adFailed = false;
        if (rvFailedCallBack) rvFailedCallBack();
    }
    if (invokeLoadCall) {
        invokeLoadCall = false;
        invokeLoadAd();
    }
}
