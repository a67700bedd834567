/// @file AdScreen.h
/// What the ad-network stand-ins have on screen: at most one full-screen
/// ad, above everything, and the banners and MRECs at their positions. The
/// overlay (AdOverlay.h) draws it; the viewer (the player, the bot or a
/// test) closes the full-screen ad and taps banners here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/AdNetworks.h"

namespace sdk {

/// Real seconds before an interstitial's close button appears.
inline constexpr double kInterstitialCloseDelay = 2;
/// Real seconds a rewarded ad must stay on screen to earn its reward.
inline constexpr double kRewardedSeconds = 5;

struct FullScreenAdView {
    AdNetworkName network = AdNetworkName::Admob;
    AdUnitFormat format = AdUnitFormat::Interstitial;
    std::string unit;
    std::string placement;
    double shownAt = 0;  ///< unscaled engine time
    std::uint64_t id = 0;
    /// The network's side of the close; `earned` only for rewarded formats.
    std::function<void(bool earned)> close;
};

struct BannerOnScreen {
    AdNetworkName network = AdNetworkName::Admob;
    AdUnitFormat format = AdUnitFormat::Banner;
    std::string unit;
    int width = 320;
    int height = 50;
    /// The network's own position number (AdmobAdPosition / MaxBannerPosition).
    int position = 0;
    const void* owner = nullptr;
    std::function<void()> tap;
};

class AdScreen {
public:
    /// Puts a full-screen ad up (one replaced is closed unearned first).
    static std::uint64_t Present(FullScreenAdView view);
    static const FullScreenAdView* Current();
    static double SecondsOnScreen();
    /// Interstitials after kInterstitialCloseDelay; rewarded formats at once.
    static bool CloseButtonShown();
    static bool IsRewarded();
    /// A rewarded ad that has been on screen kRewardedSeconds.
    static bool RewardEarned();
    /// The viewer closes the ad on screen; a rewarded one pays only when earned.
    static void Close();
    /// Closes the ad `id` if it is still up, as a scripted viewer does.
    static void CloseScripted(std::uint64_t id, bool earned);

    static void AddBanner(BannerOnScreen banner);
    static void RemoveBanner(const void* owner);
    static const std::vector<BannerOnScreen>& Banners();
    /// Moves on whenever the ad on screen or the banners change.
    static std::uint64_t Revision();
    /// The viewer taps the banner at `index` of Banners().
    static void TapBanner(size_t index);

    static void Reset();
};

}  // namespace sdk
