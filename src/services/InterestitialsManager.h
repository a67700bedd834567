/// @file InterestitialsManager.h
/// Interstitials at a placement: whether the placement allows one now (ads
/// removed, enabled, session number, double ad, time gate), and the network
/// that shows it. Loading and showing on the ad networks come with the ad
/// formats; until then no interstitial is ever loaded, so every request that
/// passes the gate fails to show, as on a network without fill.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "services/AdRequest.h"
#include "services/ServiceInstance.h"

class InterestitialsManager : public ServiceComponent<InterestitialsManager> {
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

    bool MaxAdAvailable = false;
    bool DoubleAdAvailable = false;
    bool AdmobAdAvailable = false;
    bool showDoubleAd = false;
    bool interAdClosed = false;
    int retryAttempt = 0;
    std::function<void()> InterAdClosedCallBack;

    /// At the facade's `Placeholder_Inter`; true when an interstitial was shown.
    bool ShowInterestitial(std::function<void()> InterestitialAdClosedEvent);
    /// Loaded on the placement's network; asks for a load when not.
    bool isInterestitialReadyToShow(CorvantaPlaceholders placeholer);
    void loadInterestitials();
    void Update() override;

    const std::vector<AdRequest>& adRequests() const { return adRequests_; }

private:
    std::vector<AdRequest> adRequests_;
};
