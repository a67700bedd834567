/// @file AdmobOpenAds.h
/// App-open ads on AdMob, and the start-up of both SDKs when the ads
/// configuration serves app-open ads from AdMob.
#pragma once

#include "platform/engine/core/SingleInstance.h"
#include "services/OpenAdsManager.h"

class AdmobOpenAds : public OpenAdsManager {
public:
    static AdmobOpenAds* Instance() { return slot_.FindOrGet(); }

    /// The loaded ad (the stand-in holds it by unit; this says one is held).
    bool appOpenAd = false;

    void Awake() override;
    void OnDestroy() override { slot_.Release(this); }
    void InternalOpeanAdOnStartup() override;
    sdk::AdNetworkKind network() const override { return sdk::AdNetworkKind::AdMob; }

protected:
    void StartSDKsWithoutLaunchAd() override;
    void AdmobReady() override;
    void MaxReady() override;
    const std::string& unitId() const override;
    bool adHeld() const override { return appOpenAd; }
    void forgetAd() override { appOpenAd = false; }
    void LoadAnswered(const sdk::Outcome& outcome) override;
    std::string_view notReadyLog() const override { return "App open ad is not ready yet."; }
    bool closeEndsLaunchWait() const override { return true; }
    void AdmobPaid(const sdk::AdValue& value) override;

private:
    static inline engine::SingleInstance<AdmobOpenAds> slot_;
};
