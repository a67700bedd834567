/// @file RVManager.h
/// Rewarded videos at a placement, on AdMob or MAX as the placement's entry
/// says. The completed callback runs once, after the video closed with its
/// reward earned in that very show; the failed callback runs at once when
/// no video is ready. Rewarded videos ignore the ads-removed state, the
/// session number and the time gate.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/sdk/AdNetworks.h"
#include "services/AdRequest.h"
#include "services/Corvanta.h"
#include "services/ServiceInstance.h"

class RVManager : public ServiceComponent<RVManager>, public sdk::MaxAdListener {
public:
    static constexpr std::string_view kNotInitializedLog =
        "SDK is not Initialized. Make sure you have called init function.";
    static constexpr std::string_view kNullEntryLog = "RV Json Object is Null. Check JSON";
    static constexpr std::string_view kDisabledLog = "RV are Disabled from Json for Placeholder: ";
    static constexpr std::string_view kNotCompletedLog =
        "Rewarded Video Ad is not completed or callback is Null.";
    static constexpr std::string_view kAdmobNullLog = "Admob RewardedAd is Null";
    static constexpr std::string_view kMaxClosedLog = "HandleRewardedVideoAdClosed event received";
    static constexpr std::string_view kMaxLoadFailedLog =
        "HandleRewardedAdFailedToLoad event received";
    static constexpr std::string_view kMaxDisplayFailedLog = "OnRewardedAdFailedToDisplayEvent";

    std::function<void()> rewardedVideoAdCallbackAction;
    bool rewardedVideoAdisCompleted = false;
    bool rewardedVideoAdClosed = false;
    int retryAttempt = 0;
    double retryDelay = 0;
    std::shared_ptr<sdk::AdmobFullScreenAd> rewardedVideoAd;

    /// At the facade's `Placeholder_RV`: true when a video was put on screen.
    bool showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);
    /// Enabled at the placement and loaded; asks for a load when not.
    bool isRewardedVideoAdAvailable(CorvantaPlaceholders placeholer);
    void loadRewardedVideoAds();
    void loadAdmobRewardedAds();
    void loadMaxRewardedAds();
    void log(std::string_view msg) { Corvanta::LayerLog(msg); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // MAX rewarded events.
    void OnAdLoaded(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdLoadFailed(const std::string& unit, const sdk::MaxErrorInfo& error) override;
    void OnAdDisplayFailed(const std::string& unit, const sdk::MaxErrorInfo& error,
                           const sdk::MaxAdInfo& info) override;
    void OnAdDisplayed(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdReceivedReward(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdHidden(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdRevenuePaid(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdClicked(const std::string& unit, const sdk::MaxAdInfo& info) override;

    const std::vector<AdRequest>& adRequests() const { return adRequests_; }

private:
    /// A new show: nothing earned or stored from an earlier one carries over.
    void BeginShow(Corvanta& facade, std::function<void()> completed);
    void AttachAdmobEvents(sdk::AdmobFullScreenAd& ad);
    bool AdmobReady() const { return rewardedVideoAd && rewardedVideoAd->CanShowAd(); }

    std::vector<AdRequest> adRequests_;
    Corvanta::ScopedOpenAdsPause openAdsPause_;
    /// A video of ours is on screen until it closes or fails to show.
    bool showing_ = false;
    bool admobLoading_ = false;
    bool maxLoading_ = false;
    bool listening_ = false;
};
