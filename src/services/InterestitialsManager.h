/// @file InterestitialsManager.h
/// Interstitials on the networks the ads configuration uses: one AdMob unit
/// and two MAX units (the primary and the second, which serves double ads
/// and placements on network 3). It decides per request whether the
/// placement allows one, shows it with app-open ads paused, runs the
/// caller's closed callback once it closes, reloads with back-off on MAX,
/// and reports requests, clicks, failures and revenue.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/sdk/AdNetworks.h"
#include "services/AdRequest.h"
#include "services/AdsConfig.h"
#include "services/Corvanta.h"
#include "services/ServiceInstance.h"

class InterestitialsManager : public ServiceComponent<InterestitialsManager>,
                              public sdk::MaxAdListener {
public:
    static constexpr std::string_view kAdsRemovedLog = "No Ads to Display, they are removed.";
    static constexpr std::string_view kNullEntryLog = "RV Json Object is Null. Check JSON";
    static constexpr std::string_view kDisabledLog =
        "Inter are Disabled from Json for Placeholder: ";
    static constexpr std::string_view kSessionLog =
        "Inters Cannot be Shown Due to Session Number. ";
    static constexpr std::string_view kTimeLog = "Cannot Show Ads because of time.";
    static constexpr std::string_view kMaxFailedLog = "Max Inter Ad Failed to Show.";
    static constexpr std::string_view kAdmobFailedLog = "Admob Inter Ad Failed to Show.";
    static constexpr std::string_view kDoubleShownLog = "Showing D Ad or Showing MID 3";
    static constexpr std::string_view kDoubleNotLoadedLog = "Double Ad is Not Loaded.";
    static constexpr std::string_view kShowingDoubleLog = "Showing Double Ads. For ";
    static constexpr std::string_view kNoDoubleLog = "No Double Ads Enabled.";
    static constexpr std::string_view kReloadAdsRemovedLog = "Ads Are Removed.";
    static constexpr std::string_view kTryingToLoadLog = "Trying to Load Interestitials.";
    static constexpr std::string_view kFirstMaxLoadLog =
        "Call Sent to Load Max Inter For the First Time";
    static constexpr std::string_view kFirstMax2LoadLog =
        "Call Sent to Load Max Inter 2 For the First Time";
    static constexpr std::string_view kMaxClosedLog = "InterHandleAdClosed event received";
    static constexpr std::string_view kMaxLoadFailedLog =
        "InterHandleFailedToReceiveAd event received with message: ";
    static constexpr std::string_view kAdmobLoadedLog = "AdmobInterHandleAdLoaded event received";
    static constexpr std::string_view kAdmobClosedLog = "AdmobInterHandleAdClosed event received";
    static constexpr std::string_view kAdmobLoadFailedLog =
        "AdmobInterHandleFailedToReceiveAd event received with message: ";

    std::function<void()> InterAdClosedCallBack;
    bool interAdClosed = false;
    int retryAttempt = 0;
    double retryDelay = 0;
    std::shared_ptr<sdk::AdmobFullScreenAd> AdmobInterestitialAd;
    bool AdmobAdAvailable = false;
    bool MaxAdAvailable = false;
    bool DoubleAdAvailable = false;
    bool showDoubleAd = false;
    Placeholder interTemp;

    /// At the facade's `Placeholder_Inter`; true when an interstitial was shown.
    bool ShowInterestitial(std::function<void()> InterestitialAdClosedEvent);
    /// Loaded on the placement's network; asks for a load when not.
    bool isInterestitialReadyToShow(CorvantaPlaceholders placeholer);
    void loadInterestitials();
    void loadAdmobInterAd();
    void loadMaxAd();
    void log(std::string_view msg) { Corvanta::LayerLog(msg); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // MAX interstitial events.
    void OnAdLoaded(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdLoadFailed(const std::string& unit, const sdk::MaxErrorInfo& error) override;
    void OnAdDisplayed(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdDisplayFailed(const std::string& unit, const sdk::MaxErrorInfo& error,
                           const sdk::MaxAdInfo& info) override;
    void OnAdClicked(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdHidden(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdRevenuePaid(const std::string& unit, const sdk::MaxAdInfo& info) override;

    const std::vector<AdRequest>& adRequests() const { return adRequests_; }

private:
    bool IsPrimary(const std::string& unit) const;
    void ClearUnitFlag(const std::string& unit);
    void RetryMaxWithBackOff();
    void ShowMax(const std::string& unit);
    void AttachAdmobEvents(sdk::AdmobFullScreenAd& ad);

    std::vector<AdRequest> adRequests_;
    Corvanta::ScopedOpenAdsPause openAdsPause_;
    bool listening_ = false;
};
