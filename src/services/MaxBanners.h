/// @file MaxBanners.h
/// MAX's standard banner and MREC. A banner asked for before the layer's
/// gates are open is remembered and shown at init; none is loaded until the
/// ad formats exist.
#pragma once

#include "platform/sdk/AdTypes.h"
#include "services/ServiceInstance.h"

class MaxBanners : public ServiceComponent<MaxBanners> {
public:
    sdk::MaxBannerPosition CurrentSimpleBannerPosition = sdk::MaxBannerPosition::BottomCenter;

    void ShowBanner(sdk::MaxBannerPosition position, bool adaptive);
    void showBigBanner(sdk::MaxBannerPosition position);
    void hideBanner();
    void hideBigBanner();
};
