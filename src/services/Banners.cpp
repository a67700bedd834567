/// @file Banners.cpp
/// The two banner managers. Both keep the facade's banner bookkeeping as a
/// network with nothing loaded would leave it: nothing is on screen.
#include "services/AdmobBanners.h"
#include "services/Corvanta.h"
#include "services/MaxBanners.h"

void AdmobBanners::ShowBanner(sdk::AdmobAdSize size, sdk::AdmobAdPosition position, bool, bool) {
    CurrentSimpleBannerSize = size;
    CurrentSimpleBannerPosition = position;
}

void AdmobBanners::showBigBanner(sdk::AdmobAdPosition) {}

void AdmobBanners::hideBanner() {
    if (Corvanta* facade = Corvanta::Instance()) facade->bannerBeingShown = false;
}

void AdmobBanners::hideBigBanner() {
    if (Corvanta* facade = Corvanta::Instance()) facade->BigbannerBeingShown = false;
}

void MaxBanners::ShowBanner(sdk::MaxBannerPosition position, bool) {
    CurrentSimpleBannerPosition = position;
    Corvanta* facade = Corvanta::Instance();
    if (facade && !facade->AdsSDKInitialized) facade->bannerCalledBeforeInit = true;
}

void MaxBanners::showBigBanner(sdk::MaxBannerPosition) {}

void MaxBanners::hideBanner() {
    if (Corvanta* facade = Corvanta::Instance()) facade->bannerBeingShown = false;
}

void MaxBanners::hideBigBanner() {
    if (Corvanta* facade = Corvanta::Instance()) facade->BigbannerBeingShown = false;
}
