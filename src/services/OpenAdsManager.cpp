/// @file OpenAdsManager.cpp
#include "services/OpenAdsManager.h"

#include <chrono>
#include <cmath>

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Log.h"
#include "services/AdmobBanners.h"
#include "services/Corvanta.h"
#include "services/MaxBanners.h"
#include "services/PlaceholderReader.h"

namespace {

// Runs app-open ads from start-up to resume through flags: SDK answers, ad events and launch
// decisions raise them, and Update lowers each one and does the work. At launch, Update either
// starts a limited wait on the splash while an ad loads or goes to the menu after a short delay. A
// show passes through showOpenAds, then after a delay showOpenAdInternal and ShowUnit, and ends in
// Closed or FailedToPresent, which bring back the banners and drop the ad. The derived class
// supplies the network, the unit and the answers to loads.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

double SecondsSince(engine::Clock::TimePoint then) {
    return std::chrono::duration<double>(engine::Clock::Now() - then).count();
}

}  // namespace

Corvanta& OpenAdsManager::facade() {
    return *Corvanta::Instance();
}

void OpenAdsManager::Awake() {
    loadTime = engine::Clock::Now();
}

void OpenAdsManager::log(std::string_view msg) {
    Corvanta::LayerLog(msg);
}

// Guards the flags that end the launch wait, so an answer that comes after the menu was released
// does not switch scenes again.
bool OpenAdsManager::onSplash() const {
    const Corvanta* f = Corvanta::Instance();
    return f && f->currentActiveSceneName == f->SplashSceneName && !f->mainMenuReleased();
}

void OpenAdsManager::Update() {
    Corvanta* f = Corvanta::Instance();
    if (!f) return;
    if (AdmobSDKInnit) {
        // Each flag is lowered before its work, so a flag raised again during that work is kept
        // for a later pass.
        AdmobSDKInnit = false;
        log("Admob Inited Calling LoadAds.");
        if (f->_areAdsRemoved) {
            log("Ads Are Removed.");
            // Leaves the remaining flags for the next Update; the one above is already down, so
            // this return does not repeat.
            return;
        }
        AdmobReady();
    }
    if (MaxSDKInitted) {
        MaxSDKInitted = false;
        log("Max Inited Calling LoadAds.");
        if (f->_areAdsRemoved) {
            log("Ads Are Removed.");
            return;
        }
        MaxReady();
    }
    if (OpenAdDismissed) {
        OpenAdDismissed = false;
        if (f->OpenAdBG) f->OpenAdBG->SetActive(false);
    }
    if (CallFromFirebase_StartOpenAdFuntionality) {
        CallFromFirebase_StartOpenAdFuntionality = false;
        if (!f->adsConsentGiven) {
            // Without consent nothing is requested from the networks; the
            // menu comes as it would without a launch ad.
            log(kNoConsentLog);
            openAdIsShownOnceOnStart = true;
            StartSequence(DelayedLoadMenu());
        } else if (FirebaseManager::Instance().shouldShowOpenAdsOnStartUpBasedOnSessionNumber()) {
            // The timer starts before the SDKs, so a network that does not answer cannot hold the
            // player on the splash. The handle is kept so that an earlier answer can stop it.
            maxWait_ = StartSequence(MaxWaitToSwitchScenes());
            InternalOpeanAdOnStartup();
        } else {
            StartSDKsWithoutLaunchAd();
            // Without this, an ad that loads while the splash is still up would be treated by
            // Loaded as a launch ad and shown.
            openAdIsShownOnceOnStart = true;
            flg_LoadOpenAd = true;
            StartSequence(DelayedLoadMenu());
            log(kNotWaitingLog);
        }
    }
    if (flg_LoadOpenAd) {
        flg_LoadOpenAd = false;
        LoadOpenAds();
    }
    if (flg_showOpenAd) {
        flg_showOpenAd = false;
        showOpenAds();
    }
    // Placed after the show step: when Loaded has raised both flags, the same Update calls
    // showOpenAds and then opens the menu, and the ad itself follows kShowDelay later.
    if (flg_endWait) {
        flg_endWait = false;
        // A timer left running could ask for the menu a second time.
        if (maxWait_) StopSequence(maxWait_);
        maxWait_ = {};
        shouldSetMainMenu = true;
        f->logSDKStartTime();
    }
    // Last in the method, so a request made by the block above is served in the same Update.
    if (shouldSetMainMenu) {
        shouldSetMainMenu = false;
        f->setMainmenuScene();
    }
}

engine::Sequence OpenAdsManager::MaxWaitToSwitchScenes() {
    const float seconds = facade().maxWaitToShowOpenAd;
    co_await engine::Wait(seconds);
    // The sequence is about to finish, so its handle is dropped and Update will not try to stop
    // it.
    maxWait_ = {};
    if (onSplash()) {
        char text[32];
        // Prints without trailing zeros: 8 gives "8" and 7.5 gives "7.5".
        std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
        log("Scene Switched after Waiting for Ad. " + std::string(text) + "S");
        shouldSetMainMenu = true;
        facade().logSDKStartTime();
    }
}

engine::Sequence OpenAdsManager::DelayedLoadMenu() {
    co_await engine::Wait(kDelayedMenuSeconds);
    shouldSetMainMenu = true;
}

void OpenAdsManager::LaunchDecisions(bool& loadFlag) {
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
        PlaceholderReader::Instance().OpenAdPlaceHolder);
    // When no launch ad may be shown the wait is ended at once instead of running to its limit.
    if (!entry->OpenAd.ShowOnLaunch) {
        if (onSplash()) flg_endWait = true;
        log(kDisabledLog);
    } else if (facade()._areAdsRemoved) {
        log(kRemovedOrSessionLog);
        if (onSplash()) flg_endWait = true;
    } else if (!IsOpenAdAvailable()) {
        flg_LoadOpenAd = true;
        // The caller's own marker, by which it later recognises the answer to the launch load.
        loadFlag = true;
        log(kLoadSentLog);
    }
}

sdk::AdNetworkPrivacy OpenAdsManager::MaxPrivacy() const {
    const Corvanta& f = *Corvanta::Instance();
    // Consent as the player answered it, and the child-directed settings on
    // every path (not only some of them).
    return {f.adsConsentGiven, f.isChildDirected, f.isChildDirected, "USER_ID"};
}

sdk::AdNetworkPrivacy OpenAdsManager::AdmobPrivacy() const {
    const Corvanta& f = *Corvanta::Instance();
    return {f.adsConsentGiven, f.isChildDirected, f.isChildDirected, {}};
}

void OpenAdsManager::InitMax(std::function<void()> ready) {
    engine::Ref<OpenAdsManager> self(this);
    sdk::AdNetwork::Of(sdk::AdNetworkKind::Max)
        .Initialize(MaxPrivacy(), [self, ready = std::move(ready)](const sdk::Outcome& outcome) {
            if (!self) return;
            // On failure ready is not run, so the SDK's flag stays down and Update sends it no
            // first loads.
            if (!outcome.ok) {
                self->log("Max SDK failed to initialize: " + outcome.message);
                return;
            }
            // The mediation debugger belongs to test mode; the stand-in has none to open.
            ready();
        });
}

void OpenAdsManager::InitAdmob(std::function<void()> ready, std::string_view readyLog) {
    engine::Ref<OpenAdsManager> self(this);
    // The callback takes its own copy of readyLog, because the view's text might be gone by the
    // time the SDK answers.
    sdk::AdNetwork::Of(sdk::AdNetworkKind::AdMob)
        .Initialize(AdmobPrivacy(), [self, ready = std::move(ready),
                                     line = std::string(readyLog)](const sdk::Outcome& outcome) {
            if (!self) return;
            if (!outcome.ok) {
                self->log("Admob SDK failed to initialize: " + outcome.message);
                return;
            }
            if (!line.empty()) self->log(line);
            ready();
        });
}

void OpenAdsManager::LoadOpenAds() {
    if (facade()._areAdsRemoved) {
        log(kAdsRemovedReturningLog);
        return;
    }
    log(network() == sdk::AdNetworkKind::AdMob ? "Loading OpenAds!" : "Loading Open Ads. ");
    engine::Ref<OpenAdsManager> self(this);
    // The answer goes to LoadAnswered, where the derived class adds its launch handling to Loaded
    // or LoadFailed.
    sdk::AdNetwork::Of(network()).LoadAppOpen(unitId(), [self](const sdk::Outcome& outcome) {
        if (self) self->LoadAnswered(outcome);
    });
}

void OpenAdsManager::Loaded() {
    // Starts the validity period that IsOpenAdAvailable measures.
    loadTime = engine::Clock::Now();
    // Only the first ad that arrives on the splash is shown by itself. One that arrives after the
    // menu opened is just kept for a later show.
    if (onSplash() && !openAdIsShownOnceOnStart) {
        flg_endWait = true;
        openAdIsShownOnceOnStart = true;
        flg_showOpenAd = true;
    }
}

void OpenAdsManager::LoadFailed(const sdk::Outcome& outcome) {
    log("Failed to load the open ad. (reason: " + std::to_string(outcome.code) + ") " +
        outcome.message);
    if (onSplash()) flg_endWait = true;
}

bool OpenAdsManager::IsOpenAdAvailable() {
    // The network must hold an ad and it must be younger than the limit. A limit of 4 hours, for
    // example, is 14400 s, and an ad of exactly that age is refused.
    return adHeld() && SecondsSince(loadTime) < kValidHours * 3600;
}

void OpenAdsManager::showOpenAds() {
    Corvanta& f = facade();
    if (f._areAdsRemoved) {
        log(kAdsRemovedReturningLog);
        return;
    }
    if (!IsOpenAdAvailable()) {
        // Update handles this flag above the show step that calls this method, so the load goes
        // out on the next Update. The show itself is not repeated.
        flg_LoadOpenAd = true;
        log(kNotAvailableLog);
        return;
    }
    log(kShowStartedLog);
    if (isShowingOpenAd) {
        log(kAlreadyShowingLog);
        return;
    }
    if (f.bannerBeingShown) {
        // Records that the banner was up before this ad, so RestoreBanners brings back only what
        // was hidden here.
        f.OpenAdCheck_BannerBeingShown = true;
        f.hideBanner();
    }
    if (f.BigbannerBeingShown) {
        f.OpenAdCheck_BigBannerBeingShown = true;
        f.hideBigBanner();
    }
    // Counted in real time, so a slowed or paused game does not hold back the ad.
    Invoke([this] { showOpenAdInternal(); }, kShowDelay, engine::TimeMode::Realtime);
}

void OpenAdsManager::showOpenAdInternal() {
    ReportShowRequest();
    if (!IsOpenAdAvailable()) {
        log(notReadyLog());
        return;
    }
    // Put up before the ad opens; Update takes it down once OpenAdDismissed is raised.
    if (facade().OpenAdBG) facade().OpenAdBG->SetActive(true);
    ShowUnit();
}

void OpenAdsManager::ShowUnit() {
    // Each event holds this Ref and tests it, since an ad can outlast the component that showed
    // it.
    engine::Ref<OpenAdsManager> self(this);
    sdk::FullScreenAdEvents events;
    events.opened = [self] {
        if (self) self->Opened();
    };
    events.closed = [self] {
        if (self) self->Closed();
    };
    events.failedToPresent = [self](const sdk::Outcome& outcome) {
        if (self) self->FailedToPresent(outcome);
    };
    events.admobPaid = [self](const sdk::AdValue& value) {
        if (self) self->AdmobPaid(value);
    };
    events.maxPaid = [self](const sdk::MaxAdInfo& info) {
        if (self) self->MaxPaid(info);
    };
    sdk::AdNetwork::Of(network()).ShowAppOpen(unitId(), std::move(events));
}

void OpenAdsManager::Opened() {
    isShowingOpenAd = true;
    log("Displayed app open ad");
}

void OpenAdsManager::Closed() {
    Corvanta& f = facade();
    log("Closed app open ad");
    isShowingOpenAd = false;
    // After the launch ad the first interstitial is not held back.
    f.lastAdShownTime = flg_temp ? engine::Clock::Now() - std::chrono::seconds(f.adTimerInter)
                                 : engine::Clock::Now();
    LogLastAdShownMove(flg_temp);
    // Cleared only after the time and the log line have used it, so later closes record the real
    // time.
    flg_temp = false;
    RestoreBanners();
    OpenAdDismissed = true;
    // MaxOpenAds answers false, as Loaded has already ended its launch wait by the time the ad
    // closes.
    if (closeEndsLaunchWait() && onSplash()) flg_endWait = true;
    // The reload comes 1 s later, while forgetAd runs now, so the used ad is gone before a new one
    // is requested.
    if (f.getShowMultipleOpenAds()) Invoke([this] { delayLoadCall(); }, 1, engine::TimeMode::Game);
    forgetAd();
}

void OpenAdsManager::FailedToPresent(const sdk::Outcome& outcome) {
    log("Failed to present the ad (reason: " + std::to_string(outcome.code) + ") " +
        outcome.message);
    // Unlike Closed, this path leaves lastAdShownTime alone, since no ad was seen, and schedules
    // no reload.
    isShowingOpenAd = false;
    RestoreBanners();
    if (onSplash()) flg_endWait = true;
    OpenAdDismissed = true;
    // An ad that could not be presented cannot be presented later either.
    forgetAd();
}

void OpenAdsManager::RestoreBanners() {
    Corvanta& f = facade();
    AdmobBanners* admob = AdmobBanners::Instance();
    MaxBanners* max = MaxBanners::Instance();
    // The facade's calls below take positions for both networks, so both banner managers must
    // exist.
    if (!admob || !max) return;
    if (f.OpenAdCheck_BannerBeingShown) {
        // Lowered before the banner returns, so one hide leads to one restore.
        f.OpenAdCheck_BannerBeingShown = false;
        f.ShowBanner(f.Placeholder_Banner, admob->CurrentSimpleBannerSize,
                     admob->CurrentSimpleBannerPosition, max->CurrentSimpleBannerPosition);
    }
    if (f.OpenAdCheck_BigBannerBeingShown) {
        f.OpenAdCheck_BigBannerBeingShown = false;
        f.showBigBanner(f.Placeholder_BigBanner, admob->CurrentBigBannerPosition,
                        max->CurrentBigBannerPosition);
    }
}

bool OpenAdsManager::shouldShowOpenAdOnAppStateChanged() {
    Corvanta& f = facade();
    const double seconds = SecondsSince(f.lastAdShownTime);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", seconds);
    log("Pause OpenAds Value is:" + std::string(TrueFalse(f.pauseOpenAds)) +
        " & LastAdShow Time: " + shown);
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
        PlaceholderReader::Instance().OpenAdPlaceHolder);
    // All three must hold. The gap must be strictly longer than kResumeGapSeconds, while the
    // session limit includes itself: with 3 configured, session 2 is refused and session 3 passes.
    return seconds > kResumeGapSeconds && !f.pauseOpenAds &&
           f.SDKsessionNumber >= entry->OpenAd.ResumeOpenAdSessionNumber;
}

void OpenAdsManager::checkForOpenAdsOnStateChanged(bool focus) {
    Corvanta& f = facade();
    const bool multiple = f.getShowMultipleOpenAds();
    // Worked out before the test, so the refusal line can print every condition.
    const bool rule = shouldShowOpenAdOnAppStateChanged();
    const bool showing = f.AdShowingAtTheMoment;
    if (focus && multiple && rule && !showing) {
        // Only asks for the show; Update calls showOpenAds, which checks removal, availability and
        // an ad already on screen.
        flg_showOpenAd = true;
        // MaxPaid reports under this placement, so revenue from a resume ad is booked to Revive.
        f.Placeholder_OpenAd = Corvanta::Placeholders::Revive;
        log(kShowingOnStateChangedLog);
        return;
    }
    // The values follow in the order multiple, rule, showing: "True False False" means that the
    // time, pause or session rule refused, unless focus was being lost.
    log(std::string(kCannotShowOnStateChangedLog) + " " + TrueFalse(multiple) + " " +
        TrueFalse(rule) + " " + TrueFalse(showing));
}
