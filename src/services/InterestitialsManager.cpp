/// @file InterestitialsManager.cpp
#include "services/InterestitialsManager.h"

#include "platform/engine/time/Clock.h"
#include "services/AdReports.h"
#include "services/PlaceholderReader.h"
#include "services/RetryBackOff.h"

namespace {

using Status = FirebaseManager::AdStatus;
// Loads, shows and replaces interstitials on three units, using an availability flag per unit that
// goes up when a load is requested rather than when it succeeds, so repeated load calls do not
// pile up requests. ShowInterestitial picks the unit from the placement's entry, and the network's
// events carry on from there: a close stamps the time, asks for the next load and releases the
// caller's callback. MAX events arrive through the listener registered in Awake, AdMob events
// through handlers set on each loaded ad. MAX closes run the callback directly, while AdMob closes
// leave it to Update. App-open ads stay paused from just before the show.
constexpr auto kFormat = FirebaseManager::AdFormats::Interestitial;

// Falls back to Default so that a report can still be made from an event that arrives when there
// is no facade.
CorvantaPlaceholders PlacementOf(const Corvanta* facade) {
    return facade ? facade->Placeholder_Inter : CorvantaPlaceholders::Default;
}

}  // namespace

void InterestitialsManager::Awake() {
    ServiceComponent::Awake();
    sdk::MaxSdk::AddListener(sdk::AdUnitFormat::Interstitial, this);
    // Lets OnDestroy skip the removal when this component never registered.
    listening_ = true;
}

void InterestitialsManager::OnDestroy() {
    // The listener goes first, so no MAX event reaches this object while the rest is being torn
    // down.
    if (listening_) sdk::MaxSdk::RemoveListener(this);
    listening_ = false;
    // A destroyed ad object raises nothing more.
    if (AdmobInterestitialAd) AdmobInterestitialAd->Destroy();
    AdmobInterestitialAd.reset();
    // Covers an interstitial that is still on screen: its close event will no longer end the
    // pause.
    openAdsPause_.End();
    ServiceComponent::OnDestroy();
}

// Loads --------------------------------------------------------------------------------

void InterestitialsManager::loadMaxAd() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    if (!MaxAdAvailable) {
        // Raised before the load answers, so a second call made while the request is pending sends
        // nothing. OnAdLoadFailed lowers it again.
        MaxAdAvailable = true;
        sdk::MaxSdk::LoadAd(sdk::AdUnitFormat::Interstitial, facade->ApplovoinInterestitialUnitID);
        log(kFirstMaxLoadLog);
        AdReports::logMaxAdData(Status::AdRequest, kFormat, PlacementOf(facade));
    }
    // The second unit has its own flag and is requested only with double ads on. Removed ads are
    // not tested here, because OpenAdsManager::Update turns back on them before it calls MaxReady.
    if (PlaceholderReader::Instance().DoubleAdsEnabled && !DoubleAdAvailable) {
        DoubleAdAvailable = true;
        sdk::MaxSdk::LoadAd(sdk::AdUnitFormat::Interstitial,
                            facade->ApplovoinInterestitialUnitIDWithoutAdmob);
        AdReports::logMaxAdData(Status::AdRequest, kFormat, PlacementOf(facade));
        log(kFirstMax2LoadLog);
    }
}

// Requests each enabled unit whose flag is down and skips those already loaded or pending, so
// closes, refused shows and the retry timer can all call it. After the primary MAX unit closes,
// for example, only its flag is down, and a loaded second unit is left alone.
void InterestitialsManager::loadInterestitials() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    if (facade->_areAdsRemoved) {
        log(kReloadAdsRemovedLog);
        return;
    }
    log(kTryingToLoadLog);
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    if (reader.areInterAdmob && !AdmobAdAvailable) {
        AdReports::logAdmobData(Status::AdRequest, kFormat, PlacementOf(facade));
        loadAdmobInterAd();
    }
    if (reader.areInterMax && !MaxAdAvailable) {
        MaxAdAvailable = true;
        sdk::MaxSdk::LoadAd(sdk::AdUnitFormat::Interstitial, facade->ApplovoinInterestitialUnitID);
        AdReports::logMaxAdData(Status::AdRequest, kFormat, PlacementOf(facade));
    }
    if (reader.DoubleAdsEnabled && !DoubleAdAvailable) {
        DoubleAdAvailable = true;
        sdk::MaxSdk::LoadAd(sdk::AdUnitFormat::Interstitial,
                            facade->ApplovoinInterestitialUnitIDWithoutAdmob);
        AdReports::logMaxAdData(Status::AdRequest, kFormat, PlacementOf(facade));
    }
}

void InterestitialsManager::loadAdmobInterAd() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    // A direct call replaces the current ad whatever its flag says, so the old object is destroyed
    // before the pointer to it is dropped.
    if (AdmobInterestitialAd) AdmobInterestitialAd->Destroy();
    AdmobInterestitialAd.reset();
    AdmobAdAvailable = true;
    // The load may answer after this component is gone, so the callback holds a Ref and tests it
    // before touching any member.
    engine::Ref<InterestitialsManager> self(this);
    sdk::AdmobFullScreenAd::Load(
        sdk::AdUnitFormat::Interstitial, facade->AdmobInterID,
        [self](std::shared_ptr<sdk::AdmobFullScreenAd> ad, std::optional<std::string> error) {
            if (!self) return;
            // A missing ad counts as a failure even without an error text. Lowering the flag is
            // what allows a later loadInterestitials to ask again; unlike MAX, no retry is
            // scheduled here.
            if (error || !ad) {
                self->log(std::string(kAdmobLoadFailedLog) + error.value_or(""));
                self->AdmobAdAvailable = false;
                return;
            }
            self->AdmobInterestitialAd = ad;
            self->AdmobAdAvailable = true;
            self->log(kAdmobLoadedLog);
            // The handlers belong to the ad object, so each newly loaded ad needs its own set.
            self->AttachAdmobEvents(*ad);
        });
}

void InterestitialsManager::AttachAdmobEvents(sdk::AdmobFullScreenAd& ad) {
    engine::Ref<InterestitialsManager> self(this);
    ad.OnAdFullScreenContentOpened = [self] {
        if (!self) return;
        self->log("AdmobInterHandleAdOpening event received");
        if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = true;
    };
    ad.OnAdFullScreenContentClosed = [self] {
        if (!self) return;
        Corvanta* facade = Corvanta::Instance();
        // Must come before loadInterestitials, which skips AdMob while this flag is up.
        self->AdmobAdAvailable = false;
        self->log(kAdmobClosedLog);
        if (facade) facade->lastAdShownTime = engine::Clock::Now();
        self->loadInterestitials();
        if (facade) facade->AdShowingAtTheMoment = false;
        // Hands the caller's callback to the next Update instead of running it inside the ad's own
        // event.
        self->interAdClosed = true;
        self->openAdsPause_.End();
    };
    ad.OnAdImpressionRecorded = [self] {
        if (self) self->log("AdmobInterHandleAdRecorded event received");
    };
    ad.OnAdClicked = [self] {
        if (!self) return;
        self->log("AdmobInterHandleAdClicked event received");
        AdReports::logAdmobData(Status::AdClick, kFormat, PlacementOf(Corvanta::Instance()));
    };
    ad.OnAdFullScreenContentFailed = [self](std::string error) {
        if (!self) return;
        self->log("AdmobInterHandleAdFailedToShowAd event received with error: " + error);
        if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = false;
        // The closed callback belonged to a show that never happened.
        self->InterAdClosedCallBack = nullptr;
        self->openAdsPause_.End();
    };
    ad.OnAdPaid = [self](sdk::AdValue value) {
        if (!self) return;
        Corvanta* facade = Corvanta::Instance();
        if (facade) facade->lastAdShownTime = engine::Clock::Now();
        AdReports::logAdmobData(Status::AdPaid, kFormat, PlacementOf(facade), &value);
        AdReports::trackAdmobRevenue(value, kFormat);
    };
}

// Show ---------------------------------------------------------------------------------

bool InterestitialsManager::ShowInterestitial(std::function<void()> InterestitialAdClosedEvent) {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return false;
    const CorvantaPlaceholders p = facade->Placeholder_Inter;
    // Recorded ahead of every check, so the list holds refused requests as well as shown ones.
    adRequests_.push_back({"Inter", p});
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(p);
    // Kept as a member because OnAdHidden reads it after the ad closes to decide whether a double
    // ad follows.
    interTemp = *entry;
    if (facade->_areAdsRemoved) {
        log(kAdsRemovedLog);
        return false;
    }
    // An absent entry reads as all defaults, so after its line it is refused
    // as disabled.
    if (!entry) log(kNullEntryLog);
    const AdType& inter = interTemp.Inter;
    if (!inter.Enabled) {
        log(std::string(kDisabledLog) + PlaceholderName(p));
        return false;
    }
    // The first allowed session is StartFromSession itself: with 3 configured, session 2 is
    // refused and logged as "3/2", and session 3 passes.
    if (facade->SDKsessionNumber < inter.StartFromSession) {
        log(std::string(kSessionLog) + std::to_string(inter.StartFromSession) + "/" +
            std::to_string(facade->SDKsessionNumber));
        return false;
    }
    // The callback is kept only for an ad that is put on screen: a refused
    // request must never run it after some later interstitial.
    auto shown = [&] {
        // An empty event leaves the stored callback as it is.
        if (InterestitialAdClosedEvent)
            InterAdClosedCallBack = std::move(InterestitialAdClosedEvent);
        return true;
    };
    // This branch sits before the time check on purpose: a double ad follows a primary ad whose
    // close has just set lastAdShownTime, so the check would measure almost no elapsed time.
    // Placements on the DoubleAd network skip the check in the same way.
    if (showDoubleAd || inter.Network == AdNetwork::DoubleAd) {
        // Cleared before the readiness test, so a double ad that is not loaded does not carry over
        // to the next request.
        showDoubleAd = false;
        if (sdk::MaxSdk::IsAdReady(facade->ApplovoinInterestitialUnitIDWithoutAdmob)) {
            log(kDoubleShownLog);
            ShowMax(facade->ApplovoinInterestitialUnitIDWithoutAdmob);
            return shown();
        }
        log(kDoubleNotLoadedLog);
        return false;
    }
    if (!facade->canShowInterBecauseOfTimeCheck()) {
        log(kTimeLog);
        return false;
    }
    if (inter.Network == AdNetwork::Admob) {
        if (AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd()) {
            // Taken before the ad covers the app, so the pause already holds when the change of
            // app state is reported.
            openAdsPause_ = facade->PauseOpenAds();
            AdmobInterestitialAd->Show(nullptr, PlaceholderName(p));
            return shown();
        }
        log(kAdmobFailedLog);
        AdReports::logAdmobData(Status::AdFailedToShow, kFormat, p);
        // An ad that can no longer be shown would keep the unit "available"
        // for good; it is dropped so the reload below replaces it.
        if (AdmobInterestitialAd) {
            AdmobInterestitialAd->Destroy();
            AdmobInterestitialAd.reset();
            AdmobAdAvailable = false;
        }
    } else {
        // Any network other than AdMob or DoubleAd is served by the primary MAX unit.
        if (sdk::MaxSdk::IsAdReady(facade->ApplovoinInterestitialUnitID)) {
            ShowMax(facade->ApplovoinInterestitialUnitID);
            return shown();
        }
        log(kMaxFailedLog);
        AdReports::logMaxAdData(Status::AdFailedToShow, kFormat, p);
    }
    // The caller is refused now, but the load requested here can serve a later request. Units with
    // a raised flag are not asked twice.
    loadInterestitials();
    return false;
}

void InterestitialsManager::ShowMax(const std::string& unit) {
    Corvanta* facade = Corvanta::Instance();
    if (facade) openAdsPause_ = facade->PauseOpenAds();
    sdk::MaxSdk::ShowAd(unit, PlaceholderName(PlacementOf(facade)));
}

bool InterestitialsManager::isInterestitialReadyToShow(CorvantaPlaceholders placeholer) {
    Corvanta* facade = Corvanta::Instance();
    interTemp = *PlaceholderReader::Instance().getPlceHolderObj(placeholer);
    bool ready = false;
    if (interTemp.Inter.Network == AdNetwork::Admob)
        ready = AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd();
    else
        ready = facade && sdk::MaxSdk::IsAdReady(facade->ApplovoinInterestitialUnitID);
    if (!ready) loadInterestitials();
    return ready;
}

// MAX events ---------------------------------------------------------------------------

bool InterestitialsManager::IsPrimary(const std::string& unit) const {
    const Corvanta* facade = Corvanta::Instance();
    return facade && unit == facade->ApplovoinInterestitialUnitID;
}

// Lowers only the failed unit's flag, so the retry does not request the other MAX unit again while
// that one is loaded or pending.
void InterestitialsManager::ClearUnitFlag(const std::string& unit) {
    if (IsPrimary(unit)) {
        MaxAdAvailable = false;
        log("Max Inter Ad Load Failed 1");
    } else {
        DoubleAdAvailable = false;
        log("Max Inter Ad Load Failed 2");
    }
}

void InterestitialsManager::OnAdLoaded(const std::string& unit, const sdk::MaxAdInfo&) {
    // A good load ends a run of failures: the next failure waits 2 s again.
    retryAttempt = 0;
    if (IsPrimary(unit)) {
        MaxAdAvailable = true;
        log("Max Inter Ad Loaded 1");
    } else {
        DoubleAdAvailable = true;
        log("Max Inter Ad Loaded 2");
    }
}

void InterestitialsManager::OnAdLoadFailed(const std::string& unit,
                                           const sdk::MaxErrorInfo& error) {
    log(std::string(kMaxLoadFailedLog) + error.Message);
    // The flag has to be down before the retry fires, or loadInterestitials would pass over this
    // unit.
    ClearUnitFlag(unit);
    RetryMaxWithBackOff();
}

void InterestitialsManager::RetryMaxWithBackOff() {
    // Both MAX units share retryAttempt, so a good load of either one resets the wait for both.
    retryDelay = NextRetryDelay(retryAttempt);
    // The wait runs on game time: a 2 s delay lasts about 20 s of real time while the game runs at
    // a tenth of its speed.
    Invoke([this] { loadInterestitials(); }, retryDelay, engine::TimeMode::Game);
}

void InterestitialsManager::OnAdDisplayed(const std::string&, const sdk::MaxAdInfo&) {
    log("InterHandleAdOpening event received");
    if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = true;
}

void InterestitialsManager::OnAdDisplayFailed(const std::string& unit, const sdk::MaxErrorInfo&,
                                              const sdk::MaxAdInfo&) {
    openAdsPause_.End();
    if (Corvanta* facade = Corvanta::Instance()) facade->AdShowingAtTheMoment = false;
    // Nothing was shown, so the callback is dropped; kept, it would run after some later
    // interstitial.
    InterAdClosedCallBack = nullptr;
    if (IsPrimary(unit))
        MaxAdAvailable = false;
    else
        DoubleAdAvailable = false;
    // Reloads after a delay rather than at once, so a unit that keeps failing to display does not
    // loop without a pause.
    RetryMaxWithBackOff();
}

void InterestitialsManager::OnAdClicked(const std::string&, const sdk::MaxAdInfo& info) {
    AdReports::logMaxAdData(Status::AdClick, kFormat, PlacementOf(Corvanta::Instance()), &info);
}

void InterestitialsManager::OnAdHidden(const std::string& unit, const sdk::MaxAdInfo&) {
    Corvanta* facade = Corvanta::Instance();
    log(kMaxClosedLog);
    if (facade) {
        // Also starts the gap that shouldShowOpenAdOnAppStateChanged measures, so coming back from
        // this ad does not bring up an app-open ad straight away.
        facade->lastAdShownTime = engine::Clock::Now();
        facade->AdShowingAtTheMoment = false;
    }
    if (auto callback = std::move(InterAdClosedCallBack)) {
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing
        // so before the call keeps any new callback that the caller's code stores.
        InterAdClosedCallBack = nullptr;
        callback();
    }
    openAdsPause_.End();
    // A close of the second unit ends the chain: no further ad follows, only a reload.
    if (!IsPrimary(unit)) {
        DoubleAdAvailable = false;
        loadInterestitials();
        return;
    }
    MaxAdAvailable = false;
    // With DoubleAds on, the primary's close sets showDoubleAd, ShowInterestitial takes the double
    // branch, and the second unit's close then lands in the branch above, which reloads both
    // units. A placement already on the DoubleAd network is excluded.
    if (interTemp.Inter.DoubleAds && interTemp.Inter.Network != AdNetwork::DoubleAd) {
        showDoubleAd = true;
        log(std::string(kShowingDoubleLog) + PlaceholderName(PlacementOf(facade)));
        // Passes no callback, since the caller's has already run for the first ad. The call adds
        // its own entry to adRequests_.
        ShowInterestitial(nullptr);
    } else {
        log(kNoDoubleLog);
        loadInterestitials();
    }
}

void InterestitialsManager::OnAdRevenuePaid(const std::string&, const sdk::MaxAdInfo& info) {
    AdReports::MaxImpressionRevenue(info);
    Corvanta* facade = Corvanta::Instance();
    if (facade) facade->lastAdShownTime = engine::Clock::Now();
    AdReports::logMaxAdData(Status::AdPaid, kFormat, PlacementOf(facade), &info);
    AdReports::trackMaxRevenue(info, kFormat);
}

// Every frame ----------------------------------------------------------------------------

void InterestitialsManager::Update() {
    if (!interAdClosed) return;
    // Lowered first, so one close runs the callback once.
    interAdClosed = false;
    if (auto callback = std::move(InterAdClosedCallBack)) {
        InterAdClosedCallBack = nullptr;
        callback();
    }
}
