/// @file MaxBanners.h
/// MAX's standard banner and MREC. A banner asked for before the layer's
/// gates are open is remembered and shown at init.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/AdTypes.h"
#include "services/Corvanta.h"
#include "services/ServiceInstance.h"

class MaxBanners : public ServiceComponent<MaxBanners>, public sdk::MaxAdListener {
public:
    static constexpr std::string_view kAdaptiveKey = "adaptive_banner";
    /// Opaque black behind a banner that is not adaptive.
    static constexpr std::uint32_t kBannerBackground = 0x000000FF;

    sdk::MaxBannerPosition CurrentSimpleBannerPosition = sdk::MaxBannerPosition::TopCenter;
    sdk::MaxBannerPosition CurrentBigBannerPosition = sdk::MaxBannerPosition::BottomLeft;
    bool CurrentBannerTypeIsAdaptive = false;

    void ShowBanner(sdk::MaxBannerPosition bannerPosition, bool canBannerBeAdaptive);
    void hideBanner();
    void showBigBanner(sdk::MaxBannerPosition bigBannerPosition);
    void hideBigBanner();
    void log(std::string_view msg) { Corvanta::LayerLog(msg); }

    void Awake() override;
    void OnDestroy() override;

    /// The banner's and the MREC's events; the unit id tells them apart.
    void OnAdLoaded(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdLoadFailed(const std::string& unit, const sdk::MaxErrorInfo& error) override;
    void OnAdRevenuePaid(const std::string& unit, const sdk::MaxAdInfo& info) override;
    void OnAdClicked(const std::string& unit, const sdk::MaxAdInfo& info) override;

private:
    bool IsBig(const std::string& unit) const;
    bool listening_ = false;
};
