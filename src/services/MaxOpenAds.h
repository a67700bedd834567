/// @file MaxOpenAds.h
/// App-open ads on MAX, and the start-up of both SDKs when the ads
/// configuration serves app-open ads from MAX (MAX first, AdMob only when a
/// format needs it).
#pragma once

#include "platform/engine/core/SingleInstance.h"
#include "services/OpenAdsManager.h"

class MaxOpenAds : public OpenAdsManager {
public:
    static MaxOpenAds* Instance() { return slot_.FindOrGet(); }

    /// The current load is the launch load.
    bool flg_loadOpenAdonStartUpForInterLoading = false;

    void Awake() override;
    void OnDestroy() override { slot_.Release(this); }
    void InternalOpeanAdOnStartup() override;
    sdk::AdNetworkKind network() const override { return sdk::AdNetworkKind::Max; }

protected:
    void StartSDKsWithoutLaunchAd() override;
    void AdmobReady() override;
    void MaxReady() override;
    const std::string& unitId() const override;
    bool adHeld() const override;
    void LoadAnswered(const sdk::Outcome& outcome) override;
    std::string_view notReadyLog() const override {
        return "Cannot Show OpenAd, Either its Null of Its Not Loaded.";
    }
    bool closeEndsLaunchWait() const override { return false; }
    void LogLastAdShownMove(bool launchAd) override;
    void MaxPaid(const sdk::MaxAdInfo& info) override;

private:
    /// A format other than app-open is served by AdMob.
    bool AdmobNeeded() const;
    static inline engine::SingleInstance<MaxOpenAds> slot_;
};
