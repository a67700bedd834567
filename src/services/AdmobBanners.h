/// @file AdmobBanners.h
/// AdMob's standard banner and MREC. No banner is loaded until the ad
/// formats exist; the positions the game chose are kept.
#pragma once

#include "platform/sdk/AdTypes.h"
#include "services/ServiceInstance.h"

class AdmobBanners : public ServiceComponent<AdmobBanners> {
public:
    sdk::AdmobAdSize CurrentSimpleBannerSize = sdk::AdmobAdSize::Banner();
    sdk::AdmobAdPosition CurrentSimpleBannerPosition = sdk::AdmobAdPosition::Bottom;

    void ShowBanner(sdk::AdmobAdSize size, sdk::AdmobAdPosition position, bool expandable,
                    bool adaptive);
    void showBigBanner(sdk::AdmobAdPosition position);
    void hideBanner();
    void hideBigBanner();
};
