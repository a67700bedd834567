/// @file AdmobBanners.h
/// AdMob's standard banner and MREC. The size and positions of the last
/// show are kept, so a banner taken down for an app-open ad comes back as
/// it was; a hide asked for while a banner loads is carried out on its load.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/AdTypes.h"
#include "services/Corvanta.h"
#include "services/ServiceInstance.h"

class AdmobBanners : public ServiceComponent<AdmobBanners> {
public:
    static constexpr std::string_view kCollapsibleKey = "collapsible";

    std::shared_ptr<sdk::AdmobBannerView> SimplebannerView;
    std::shared_ptr<sdk::AdmobBannerView> BigBannerView;
    std::map<std::string, std::string> SimpleBannerRequest;
    std::map<std::string, std::string> BigBannerRequest;
    sdk::AdmobAdSize CurrentSimpleBannerSize = sdk::AdmobAdSize::Banner();
    sdk::AdmobAdPosition CurrentSimpleBannerPosition = sdk::AdmobAdPosition::Bottom;
    sdk::AdmobAdPosition CurrentBigBannerPosition = sdk::AdmobAdPosition::BottomLeft;
    bool isCurrentoverRideFirebaseSize = false;

    void ShowBanner(sdk::AdmobAdSize adSize, sdk::AdmobAdPosition bannerPosition,
                    bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive);
    void hideBanner();
    void showBigBanner(sdk::AdmobAdPosition bigBannerPosition);
    void hideBigBanner();
    void log(std::string_view msg) { Corvanta::LayerLog(msg); }

    /// "top", "bottom" or nothing: the extra a collapsible banner asks for.
    static std::string_view CollapsibleFor(sdk::AdmobAdPosition position);

    void OnDestroy() override;

private:
    /// The events of either kind of view; `big` picks the MREC's texts and flags.
    void AttachEvents(sdk::AdmobBannerView& view, bool big);
};
