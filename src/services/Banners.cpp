/// @file Banners.cpp
/// The two banner managers. Both keep the facade's banner flags: a banner
/// counts as shown from its load until the next hide, and a hide that
/// arrives while it loads takes it down as soon as it loads.
#include <cstdio>

#include "services/AdReports.h"
#include "services/AdmobBanners.h"
#include "services/MaxBanners.h"

namespace {

using Status = FirebaseManager::AdStatus;
using Formats = FirebaseManager::AdFormats;

/// A banner tap sends the player away: app-open ads stay off for the next
/// 15 s, and again when the player comes back.
void BannerTapped(Corvanta& facade) {
    // Both networks come through here, AdMob from its opened handler and MAX from OnAdClicked, so
    // a tap on a banner or an MREC has the same effect on app-open ads.
    facade.pauseOpenAdsTemporarily();
    facade.enableOpenAdsWhichWereTemporarilyPaused();
    facade.isBannerClicked = true;
}

}  // namespace

// AdMob -------------------------------------------------------------------------------------

std::string_view AdmobBanners::CollapsibleFor(sdk::AdmobAdPosition position) {
    using P = sdk::AdmobAdPosition;
    switch (position) {
        case P::Top:
        case P::TopLeft:
        case P::TopRight:
            return "top";
        case P::Bottom:
        case P::BottomLeft:
        case P::BottomRight:
            return "bottom";
        // A centred banner has no edge to collapse towards. The empty answer makes ShowBanner
        // leave the collapsible key out of the request.
        case P::Center:
            return {};
    }
    return {};
}

// Destroys each view that exists before letting go of it; a banner that was never shown or is
// already hidden has a null pointer and is skipped.
void AdmobBanners::OnDestroy() {
    for (auto* view : {&SimplebannerView, &BigBannerView})
        if (*view) (*view)->Destroy();
    SimplebannerView.reset();
    BigBannerView.reset();
    ServiceComponent::OnDestroy();
}

// Builds a new view for each call instead of reusing the old one, since size and position are
// fixed when the view is created. The banner counts as shown only once its loaded event arrives.
void AdmobBanners::ShowBanner(sdk::AdmobAdSize adSize, sdk::AdmobAdPosition bannerPosition,
                              bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    // A new show cancels an earlier hide. If the flag stayed set, the loaded handler would take
    // the new banner down at once.
    facade->bannerHideCallSent = false;
    // Size, adaptive choice and position are remembered even when removed ads end the call just
    // below.
    CurrentSimpleBannerSize = adSize;
    isCurrentoverRideFirebaseSize = CanBannerBeAdaptive;
    CurrentSimpleBannerPosition = bannerPosition;
    if (facade->_areAdsRemoved) {
        log("Ads Are Removed.");
        return;
    }
    sdk::AdmobAdSize size = adSize;
    if (CanBannerBeAdaptive) {
        // The adaptive size replaces the caller's for this view only; CurrentSimpleBannerSize
        // still holds the size that was asked for.
        size = sdk::AdmobAdaptiveBannerSize();
        log("Showing Adaptive Banner");
    } else {
        log("Showing Custom Size Banner");
    }
    if (SimplebannerView) {
        // Events are detached first, so that a late one from the old view cannot change the flags
        // that now belong to its successor.
        SimplebannerView->DetachEvents();
        SimplebannerView->Destroy();
    }
    SimplebannerView = sdk::AdmobBannerView::Create(facade->AdmobBannerID, size, bannerPosition);
    // The request is a member and outlives the call, so a collapsible key from an earlier banner
    // has to be cleared out.
    SimpleBannerRequest.clear();
    if (CanBannerBeCollapseAble) {
        log("Banners are Collapseable");
        // A banner at TopLeft asks for "top" and one at BottomRight for "bottom"; a centred one is
        // loaded as an ordinary banner.
        if (std::string_view side = CollapsibleFor(bannerPosition); !side.empty())
            SimpleBannerRequest[std::string(kCollapsibleKey)] = std::string(side);
    }
    // The handlers must be in place before the load starts, or its answer could be missed.
    AttachEvents(*SimplebannerView, false);
    SimplebannerView->LoadAd(SimpleBannerRequest);
    AdReports::logAdmobData(Status::AdRequest, Formats::Banner, facade->Placeholder_Banner);
}

// Works as ShowBanner does, but with its own view, flags and ad unit, so both banners can be up
// together. The size is always the medium rectangle, and the request carries no extras.
void AdmobBanners::showBigBanner(sdk::AdmobAdPosition bigBannerPosition) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    facade->bigBannerHideCallSent = false;
    CurrentBigBannerPosition = bigBannerPosition;
    if (facade->_areAdsRemoved) {
        log("Ads are removed.");
        return;
    }
    if (BigBannerView) {
        BigBannerView->DetachEvents();
        BigBannerView->Destroy();
    }
    BigBannerView = sdk::AdmobBannerView::Create(
        facade->AdmobBigBannerID, sdk::AdmobAdSize::MediumRectangle(), bigBannerPosition);
    BigBannerRequest.clear();
    AttachEvents(*BigBannerView, true);
    BigBannerView->LoadAd(BigBannerRequest);
    AdReports::logAdmobData(Status::AdRequest, Formats::MedRect, facade->Placeholder_BigBanner);
}

// Serves both views with one set of handlers. Which banner is meant is fixed here and copied into
// each handler, so later events pick the right flags, format and placement without asking the
// view.
void AdmobBanners::AttachEvents(sdk::AdmobBannerView& view, bool big) {
    engine::Ref<AdmobBanners> self(this);
    const Formats format = big ? Formats::MedRect : Formats::Banner;
    view.OnBannerAdLoaded = [self, big] {
        if (!self) return;
        Corvanta* facade = Corvanta::Instance();
        if (!facade) return;
        self->log(big ? "BigBannerHandleAdLoaded event received"
                      : "BannerHandleAdLoaded event received");
        // A reference, so that clearing it below changes the facade's own flag.
        bool& hideSent = big ? facade->bigBannerHideCallSent : facade->bannerHideCallSent;
        if (hideSent) {
            big ? self->hideBigBanner() : self->hideBanner();
            // Has to come after the hide, because the hide methods set this same flag to true. In
            // the other order it would stay set after the hide had been carried out.
            hideSent = false;
        } else {
            (big ? facade->BigbannerBeingShown : facade->bannerBeingShown) = true;
        }
    };
    view.OnBannerAdLoadFailed = [self, big](std::string error) {
        if (!self) return;
        self->log(std::string(big ? "BigBannerHandleFailedToReceiveAd event received with message: "
                                  : "BannerHandleFailedToReceiveAd event received with message: ") +
                  error);
    };
    view.OnAdFullScreenContentOpened = [self, big, format] {
        if (!self) return;
        Corvanta* facade = Corvanta::Instance();
        if (!facade) return;
        self->log(big ? "BigBannerHandleAdOpened event received" : "BannerAd Clicked");
        // The opened event is taken as the click: it starts the app-open pause and is reported as
        // AdClick.
        BannerTapped(*facade);
        AdReports::logAdmobData(Status::AdClick, format,
                                big ? facade->Placeholder_BigBanner : facade->Placeholder_Banner);
    };
    view.OnAdFullScreenContentClosed = [self] {
        if (self) self->log("BannerHandleAdClosed event received");
    };
    view.OnAdPaid = [self, big, format](sdk::AdValue value) {
        if (!self) return;
        char amount[64];
        // The amount comes in millionths of the currency unit, so 2500000 prints as 2.5. The %g
        // format keeps six significant digits, so 1234567 prints as 1.23457.
        std::snprintf(amount, sizeof amount, "%g", static_cast<double>(value.Value) / 1'000'000);
        self->log(std::string(big ? "onBigBannerAdPaid " : "onBannerAdPaid ") + amount + " " +
                  value.CurrencyCode);
        // Revenue is tracked even without a facade; only the report below needs one, for its
        // placement.
        AdReports::trackAdmobRevenue(value, format);
        if (Corvanta* facade = Corvanta::Instance())
            AdReports::logAdmobData(
                Status::AdPaid, format,
                big ? facade->Placeholder_BigBanner : facade->Placeholder_Banner, &value);
    };
}

// The flags are set before the view is looked at, so the hide is on record even when there is
// nothing to destroy. Without a facade the view is still taken down.
void AdmobBanners::hideBanner() {
    Corvanta* facade = Corvanta::Instance();
    if (facade) {
        facade->bannerHideCallSent = true;
        facade->bannerBeingShown = false;
    }
    if (!SimplebannerView) return;
    SimplebannerView->Destroy();
    SimplebannerView.reset();
    log("Hiding BannerAds");
}

// The MREC's counterpart of hideBanner, with its own view and flags; hiding one banner leaves the
// other alone.
void AdmobBanners::hideBigBanner() {
    Corvanta* facade = Corvanta::Instance();
    if (facade) {
        facade->bigBannerHideCallSent = true;
        facade->BigbannerBeingShown = false;
    }
    if (!BigBannerView) return;
    BigBannerView->Destroy();
    BigBannerView.reset();
    log("Hiding BigBannerAds: ");
}

// MAX ---------------------------------------------------------------------------------------

void MaxBanners::Awake() {
    ServiceComponent::Awake();
    // One listener is registered for both formats, so every callback below has to work out from
    // the unit id which banner it concerns.
    sdk::MaxSdk::AddListener(sdk::AdUnitFormat::Banner, this);
    sdk::MaxSdk::AddListener(sdk::AdUnitFormat::MRec, this);
    listening_ = true;
}

void MaxBanners::OnDestroy() {
    // Removes the listener only if Awake added it, and clears the mark so that a second call does
    // not remove it again.
    if (listening_) sdk::MaxSdk::RemoveListener(this);
    listening_ = false;
    ServiceComponent::OnDestroy();
}

// Any unit other than the MREC's counts as the plain banner, and so does every unit when there is
// no facade.
bool MaxBanners::IsBig(const std::string& unit) const {
    const Corvanta* facade = Corvanta::Instance();
    return facade && unit == facade->ApplovinBigBannerUnitID;
}

void MaxBanners::ShowBanner(sdk::MaxBannerPosition bannerPosition, bool canBannerBeAdaptive) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    facade->bannerHideCallSent = false;
    CurrentSimpleBannerPosition = bannerPosition;
    CurrentBannerTypeIsAdaptive = canBannerBeAdaptive;
    if (!facade->AdsSDKInitialized) {
        // MAX cannot create a banner before its SDK is up, so the request is noted on the facade.
        // The position and adaptive choice stored above keep its details.
        facade->bannerCalledBeforeInit = true;
        log(" Calling Show Banner SDK is not Initialized. Make sure you have called init "
            "funtion.");
        return;
    }
    if (facade->_areAdsRemoved) {
        log("Ads Are Removed.");
        return;
    }
    const std::string& unit = facade->ApplovinBannerUnitID;
    // The order is create, set up, show, so that the adaptive setting or the background colour is
    // already in place when the banner appears. Only the fixed-size banner gets the colour.
    sdk::MaxSdk::CreateBanner(sdk::AdUnitFormat::Banner, unit, bannerPosition);
    if (canBannerBeAdaptive) {
        sdk::MaxSdk::SetBannerExtraParameter(unit, std::string(kAdaptiveKey), "true");
        log("Showing Adaptive Banner");
    } else {
        log("Showing Banner: Size Banner");
        sdk::MaxSdk::SetBannerBackgroundColor(unit, kBannerBackground);
    }
    sdk::MaxSdk::ShowBanner(unit);
    AdReports::logMaxAdData(Status::AdRequest, Formats::Banner, facade->Placeholder_Banner);
}

// No view object is held for MAX, so the destroy call is made by unit id whether or not a banner
// was created. The flags are set first and therefore hold even if that call throws, which is
// caught and logged.
void MaxBanners::hideBanner() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    facade->bannerHideCallSent = true;
    facade->bannerBeingShown = false;
    log("Hiding BannerAds");
    try {
        sdk::MaxSdk::DestroyBanner(facade->ApplovinBannerUnitID);
    } catch (const std::exception& e) {
        log(std::string("Exception while Hiding Max Banner: ") + e.what());
    }
}

void MaxBanners::showBigBanner(sdk::MaxBannerPosition bigBannerPosition) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    facade->bigBannerHideCallSent = false;
    CurrentBigBannerPosition = bigBannerPosition;
    if (!facade->AdsSDKInitialized) {
        // Unlike ShowBanner, an MREC asked for too early sets no flag on the facade; only its
        // position is kept.
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    if (facade->_areAdsRemoved) {
        log("Ads are removed.");
        return;
    }
    AdReports::logMaxAdData(Status::AdRequest, Formats::MedRect, facade->Placeholder_BigBanner);
    sdk::MaxSdk::CreateBanner(sdk::AdUnitFormat::MRec, facade->ApplovinBigBannerUnitID,
                              bigBannerPosition);
    sdk::MaxSdk::ShowBanner(facade->ApplovinBigBannerUnitID);
}

void MaxBanners::hideBigBanner() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    facade->bigBannerHideCallSent = true;
    facade->BigbannerBeingShown = false;
    log("Hiding BigBannerAds: ");
    sdk::MaxSdk::DestroyBanner(facade->ApplovinBigBannerUnitID);
}

// MAX refreshes banners by itself, so one show can bring several of these events. Each one either
// marks the banner as shown or carries out a hide that is still on record.
void MaxBanners::OnAdLoaded(const std::string& unit, const sdk::MaxAdInfo&) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    const bool big = IsBig(unit);
    log(big ? "BigBannerHandleAdLoaded event received" : "BannerHandleAdLoaded event received");
    bool& hideSent = big ? facade->bigBannerHideCallSent : facade->bannerHideCallSent;
    if (hideSent) {
        big ? hideBigBanner() : hideBanner();
        // Cleared after the hide, which sets the same flag itself.
        hideSent = false;
    } else {
        (big ? facade->BigbannerBeingShown : facade->bannerBeingShown) = true;
    }
}

// Clears the shown flag of the banner that failed, and leaves the hide flag as it was.
void MaxBanners::OnAdLoadFailed(const std::string& unit, const sdk::MaxErrorInfo& error) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    const bool big = IsBig(unit);
    log(std::string(big ? "BigBannerHandleFailedToReceiveAd event received with message: "
                        : "BannerHandleFailedToReceiveAd event received with message: ") +
        error.Message);
    (big ? facade->BigbannerBeingShown : facade->bannerBeingShown) = false;
}

void MaxBanners::OnAdRevenuePaid(const std::string& unit, const sdk::MaxAdInfo& info) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    const bool big = IsBig(unit);
    // The impression and the AdPaid report wait for Firebase to be usable. Attribution below does
    // not depend on it and is told in either case.
    if (FirebaseManager::Instance()._FirebaseOkToUse) {
        AdReports::MaxImpressionRevenue(info);
        AdReports::logMaxAdData(Status::AdPaid, big ? Formats::MedRect : Formats::Banner,
                                big ? facade->Placeholder_BigBanner : facade->Placeholder_Banner,
                                &info);
    }
    // The MREC's revenue goes to attribution as banner revenue too.
    AdReports::trackMaxRevenue(info, Formats::Banner);
}

void MaxBanners::OnAdClicked(const std::string& unit, const sdk::MaxAdInfo& info) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    const bool big = IsBig(unit);
    // The log text is the same for both sizes; the format and placement in the report tell them
    // apart.
    log("BannerAd Clicked");
    BannerTapped(*facade);
    AdReports::logMaxAdData(Status::AdClick, big ? Formats::MedRect : Formats::Banner,
                            big ? facade->Placeholder_BigBanner : facade->Placeholder_Banner,
                            &info);
}
