/// @file Corvanta.cpp
#include "services/Corvanta.h"

#include <chrono>

#include "analytics/ByteBrewController.h"
#include "analytics/ByteBrewHelper.h"
#include "analytics/Corvanta_AppsFlyer.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AppUpdate.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/StandInPump.h"
#include "platform/sdk/Toast.h"
#include "services/AdmobBanners.h"
#include "services/AdmobOpenAds.h"
#include "services/AdmobRVInter.h"
#include "services/GooglePlayReviewManager.h"
#include "services/InterestitialsManager.h"
#include "services/MaxBanners.h"
#include "services/MaxOpenAds.h"
#include "services/PlaceholderReader.h"
#include "services/RVManager.h"

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

/// Adds `T` to `object` unless one is already live somewhere.
template <class T>
void EnsureManager(engine::GameObject& object) {
    if (!T::Instance()) object.AddComponent<T>();
}

// strictGateHook is static, so its value outlives a single facade. Initialising this constant
// hands ProcessState a function that puts the hook back to null; the bool is never read and serves
// only to make the registration run with the file's static objects.
const bool g_strictGateResets =
    engine::ProcessState::Register("Corvanta", [] { Corvanta::strictGateHook = nullptr; });

}  // namespace

// The result can be null while there is no facade, which is why LayerLog tests it before use.
Corvanta* Corvanta::Instance() {
    return instance_.FindOrGet();
}

// Lifecycle -----------------------------------------------------------------------------

void Corvanta::Awake() {
    // A copy that loses the claim leaves here with no managers added. Its other callbacks may
    // still run, so Start and OnApplicationFocus compare instance_ with this again before they
    // touch settings or ads.
    if (!instance_.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::SurvivesLoads))
        return;
    lastAdShownTime = engine::Clock::Now();
    // The format managers and the stand-ins' pump travel with the facade.
    EnsureManager<InterestitialsManager>(gameObject());
    EnsureManager<RVManager>(gameObject());
    EnsureManager<AdmobRVInter>(gameObject());
    EnsureManager<AdmobBanners>(gameObject());
    EnsureManager<MaxBanners>(gameObject());
    EnsureManager<GooglePlayReviewManager>(gameObject());
    EnsureManager<AdmobOpenAds>(gameObject());
    EnsureManager<MaxOpenAds>(gameObject());
    if (!engine::Engine::Current().world().FindObjectOfType<sdk::StandInPump>())
        gameObject().AddComponent<sdk::StandInPump>();
    if (ByteBrewHelperObj) SwitchOnByteBrewHelper();
}

// The order matters: the forced defaults come first, the stored values go over them, and the start
// path is chosen last. _areAdsRemoved, for example, is set to false and then read from the
// preferences; the other way round, a player who had removed the ads would get them back.
void Corvanta::Start() {
    if (instance_.get() != this) return;
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    // Opened by the splash, or directly at another scene (tests, developers).
    startedOnSplash_ = scenes.activeScene().name == SplashSceneName;
    // Made in the splash the helper is there at creation; a direct start
    // builds it after the facade, so it is looked at again here.
    SwitchOnByteBrewHelper();
    PlaceholderReader::Instance().getfromFile();
    log(kStartMethodCalled);
    // The sequence begins by waiting a frame, so the load is sent after the rest of Start has set
    // its fields.
    if (startedOnSplash_) StartSequence(LoadSceneForMainMenu());
    SDKStartTime = engine::Clock::Now();
    // The revenue total carries on from the one saved by earlier runs. Starting from zero instead
    // would let LogTcpaFirebaseAdRevenueEvent report thresholds that the player has already
    // passed.
    previousOnedayAdRevenueCache = Preferences::Get(Preferences::kUserLevelLTV);
    currentActiveSceneName = startedOnSplash_ ? SplashSceneName : scenes.activeScene().name;
    // The listener holds a bare this, so it must be gone before the facade is. OnDisable removes
    // it by the id kept here.
    sceneLoadedListener_ = scenes.AddSceneLoadedListener(
        [this](const engine::SceneInfo& scene) { currentActiveSceneName = scene.name; });

    // What the facade forces when it starts, over the local document.
    DoubleBannerAds = false;
    EnableNoInternetCheck = false;
    _areAdsRemoved = false;
    AdShowingAtTheMoment = false;
    EnableQualityControl = true;
    lastAdShownTime = engine::Clock::Now();
    adTimerInter = 0;
    enableFirebaseLogs = true;
    AdsSDKInitialized = false;
    bannerHideCallSent = bigBannerHideCallSent = bannerBeingShown = BigbannerBeingShown = false;
    OpenAdCheck_BannerBeingShown = OpenAdCheck_BigBannerBeingShown = false;
    UserReviewLevelNo = 3;
    maxWaitToShowOpenAd = 10;
    isTestModeEnabled = false;
    EnableForceUpdate = true;
    SDKInitCallSent = false;

    _areAdsRemoved = Preferences::Get(Preferences::kRemoveAds) == 1;
    // Counts this run before anything compares against it. With 4 stored, this run becomes 5 and 5
    // is written back; with nothing stored, the field's present value is the base. ShowBanner and
    // showBigBanner hold this number against StartFromSession.
    SDKsessionNumber =
        engine::PlayerPrefs::GetInt(Preferences::kSDKsessionNumber.name, SDKsessionNumber) + 1;
    engine::PlayerPrefs::SetInt(Preferences::kSDKsessionNumber.name, SDKsessionNumber);
    log("User Session No is " + std::to_string(SDKsessionNumber));

    // A direct start opens the ad gates at once and needs neither the menu back-up nor the consent
    // form. On the splash path the gates stay shut until initCorvanta is called.
    if (!startedOnSplash_) {
        OpenGatesForDirectStart();
        return;
    }
    StartSequence(MenuBackUp());
    StartConsent();
}

void Corvanta::OpenGatesForDirectStart() {
    // No splash, no consent form and no main menu here: the consent given
    // in an earlier run holds, Firebase comes up at once, and the gates
    // open as the main menu's init would open them.
    adsConsentGiven = sdk::Consent::CanRequestAds();
    StartFirebaseInitializations();
    // Both flags have to go up, because the show methods test different ones: ShowInterestitial
    // and showBigBanner look at AdsSDKInitialized, while showRewardedVideoAds and showRVInter look
    // at SDKInitCallSent first. runOnce is left alone, so a later initCorvanta call still does its
    // full work.
    SDKInitCallSent = true;
    AdsSDKInitialized = true;
    StartSequence(PrepareReviewForDirectStart());
    ReadInternetCheck();
    // On the splash path the app-open managers make these loads once the
    // networks are ready; here nothing else would.
    StartFirstAdLoads();
}

// Polls once a frame until canCallStartUpScene goes down, which StartOpenAdLogic does once it has
// passed the start on to an open-ad manager. The review manager is looked up after the wait, not
// before, so no pointer is held across frames.
engine::Sequence Corvanta::PrepareReviewForDirectStart() {
    // The menu's init prepares the review once the menu may appear, that is
    // with the fetched configuration applied (or the back-up timer run out).
    while (FirebaseManager::Instance().canCallStartUpScene) co_await engine::NextFrame();
    if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) review->loadData();
}

// Start forces the check off, so until this has run isInternetAvailable lets calls through even
// when offline. A stored 1 turns the check on; any other value leaves it off.
void Corvanta::ReadInternetCheck() {
    EnableNoInternetCheck = Preferences::Get(Preferences::kEnableNoInternetCheck) == 1;
    log(std::string("Internet Check Value is ") + TrueFalse(EnableNoInternetCheck));
}

void Corvanta::StartFirstAdLoads() {
    // The first loads of every format, as the app-open managers send them
    // once the networks report ready.
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    if (InterestitialsManager* inter = InterestitialsManager::Instance()) {
        // The two tests are independent, so both networks may load an interstitial when the
        // document enables both.
        if (reader.areInterAdmob) inter->loadAdmobInterAd();
        if (reader.isMaxEnabled || reader.areInterMax) inter->loadMaxAd();
    }
    if (RVManager* rv = RVManager::Instance()) rv->loadRewardedVideoAds();
    const PlaceholderEntry rvInter = reader.getPlceHolderObj(reader.RVInterPlaceholder);
    // Only Admob has a rewarded interstitial to load here. For another network showRVInter falls
    // back on the ordinary rewarded video, which was already asked for above.
    if (rvInter->RVInter.Enabled && rvInter->RVInter.Network == AdNetwork::Admob)
        if (AdmobRVInter* manager = AdmobRVInter::Instance()) manager->loadAdmobRVInter();
}

// Consent can end in three ways: the timeout, a failed update, or the form's callback. The first
// to arrive sets consentDone_ through ConsentDone, and the others see it and return. Each takes
// its answer from CanRequestAds, so an error does not by itself refuse ads.
void Corvanta::StartConsent() {
    // An update that never answers must not hold start-up: after the
    // timeout it counts as an error, with the answer of an earlier run.
    consentTimeout_ = Invoke(
        [this] {
            if (consentDone_) return;
            log(kConsentTimeoutLog);
            ConsentDone(sdk::Consent::CanRequestAds());
        },
        kConsentUpdateTimeout, engine::TimeMode::Realtime);
    // The callbacks may come after the facade is destroyed. They hold a Ref and test it before
    // use, where a bare this would dangle.
    engine::Ref<Corvanta> self(this);
    sdk::Consent::RequestConsentInfoUpdate(isChildDirected, [self](const sdk::Outcome& update) {
        if (!self || self->consentDone_) return;
        // The timeout covers only the wait for the update. It is cancelled before the form is
        // loaded, so a player may read the form for as long as they like without being counted as
        // an error.
        self->CancelInvoke(self->consentTimeout_);
        if (!update.ok) {
            self->log("Error in OnConsentInfoUpdated " + update.message);
            self->ConsentDone(sdk::Consent::CanRequestAds());
            return;
        }
        sdk::Consent::LoadAndShowConsentFormIfRequired([self](const sdk::Outcome& form) {
            if (!self || self->consentDone_) return;
            if (!form.ok) self->log("Consent form error: " + form.message);
            self->ConsentDone(sdk::Consent::CanRequestAds());
        });
    });
}

// This method does not test consentDone_ itself. Its callers do so before they call, and a new
// caller has to do the same, or a late answer would overwrite adsConsentGiven.
void Corvanta::ConsentDone(bool canRequestAds) {
    consentDone_ = true;
    adsConsentGiven = canRequestAds;
    // Firebase, analytics and remote values start either way; only the ad
    // SDKs wait for consent (the open-ad managers check it).
    StartFirebaseInitializations();
}

// Every status except kTrackingStatusDefer asks for Firebase. It may come before or after the
// consent answer, since Update starts Firebase once however often it is asked.
void Corvanta::OnTrackingAuthorization(int status) {
    if (status != kTrackingStatusDefer) StartFirebaseInitializations();
}

// Loads the menu in the background but holds it: with allowSceneActivation false the scene does
// not take over until setMainmenuScene allows it. An operation that already exists means the load
// was sent, so no second one is made. If the scene is missing, no operation is kept and
// setMainmenuScene takes its path without a held load.
engine::Sequence Corvanta::LoadSceneForMainMenu() {
    co_await engine::NextFrame();
    if (SceneSwitchasyncOperation) {
        log("SceneSwitchasyncOperation is Now Null.");
        co_return;
    }
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    if (!scenes.Has(MainMenuSceneName)) {
        log("No scene named " + MainMenuSceneName + " to load.");
        co_return;
    }
    SceneSwitchasyncOperation = scenes.LoadSceneAsync(MainMenuSceneName);
    if (SceneSwitchasyncOperation) SceneSwitchasyncOperation->allowSceneActivation = false;
    log(kLoadMainMenuSent);
}

// May be called more than once, by the game and by MenuBackUp. With a held load each call allows
// activation again, which changes nothing after the first, and the log line is written once.
// Without one, mainMenuReleased_ keeps a second call from loading the menu again.
void Corvanta::setMainmenuScene() {
    if (SceneSwitchasyncOperation) {
        SceneSwitchasyncOperation->allowSceneActivation = true;
        if (!mainMenuReleased_) log(kShowMainMenuSent);
        mainMenuReleased_ = true;
        return;
    }
    log(kNoHeldLoad);
    if (mainMenuReleased_) return;
    mainMenuReleased_ = true;
    if (!startedOnSplash_) return;  // a direct start is already where it wants to be
    // Without a held load the splash would stay for good: load the menu now.
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    if (scenes.Has(MainMenuSceneName)) {
        log(kMenuLoadedAtOnce);
        scenes.LoadScene(MainMenuSceneName);
    }
}

// Guards against a splash that nobody releases. The wait is in real time, so the slowed time scale
// set by isInternetAvailable does not stretch it. If the menu was released in the meantime, the
// sequence ends without a trace.
engine::Sequence Corvanta::MenuBackUp() {
    co_await engine::WaitRealtime(kMenuBackUpSeconds);
    if (mainMenuReleased_) co_return;
    log(kMenuBackUpLog);
    setMainmenuScene();
}

void Corvanta::logSDKStartTime() {
    // The cast drops the fraction, so 2.9 seconds are reported as 2. A clock that has gone
    // backwards gives a negative value, which is sent as 0.
    const auto elapsed = engine::Clock::Now() - SDKStartTime;
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    logEventWithIntValueParameter("SDKStartTime", "Seconds",
                                  static_cast<int>(seconds < 0 ? 0 : seconds));
}

// Both networks' managers get their position, because ShowBanner picks the network later from the
// configuration. runOnce is raised in initAdsSDKs, so a second call returns here and changes
// neither position nor size.
void Corvanta::initCorvanta(sdk::AdmobAdPosition AdmobBannerPosition,
                            sdk::MaxBannerPosition bannerPosition, bool) {
    if (runOnce) return;
    log("SDK VERSION: " + sdkVersion);
    if (MaxBanners* max = MaxBanners::Instance()) max->CurrentSimpleBannerPosition = bannerPosition;
    if (AdmobBanners* admob = AdmobBanners::Instance()) {
        admob->CurrentSimpleBannerPosition = AdmobBannerPosition;
        admob->CurrentSimpleBannerSize = sdk::AdmobAdSize::Banner();
    }
    initAdsSDKs();
}

void Corvanta::initAdsSDKs() {
    if (EnableQualityControl) {
        // The platform's native quality-control class has nothing to run on a desktop.
        log("QC Started");
    }
    if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) review->loadData();
    runOnce = true;
    logEventWithStringValueParameter(kSDKInfoEvent, "Version", sdkVersion);
    if (EnableForceUpdate)
        startCheckingForAnUpdate();
    else
        log("App Update is Disabled.");
    // The gates go up without waiting for an ad network to answer. They say that init has been
    // called, not that an ad is ready to be shown.
    SDKInitCallSent = AdsSDKInitialized = true;
    if (EnableBannerOnInit || bannerCalledBeforeInit) {
        log("Show Banner Called Before Init.");
        AdmobBanners* admob = AdmobBanners::Instance();
        MaxBanners* max = MaxBanners::Instance();
        // Both managers are needed whichever network is configured, since each supplies one of the
        // positions passed to ShowBanner.
        if (admob && max)
            ShowBanner(Placeholder_Banner, admob->CurrentSimpleBannerSize,
                       admob->CurrentSimpleBannerPosition, max->CurrentSimpleBannerPosition);
        bannerCalledBeforeInit = false;
        if (SDKInitSuccessCallback) SDKInitSuccessCallback();
    }
    ReadInternetCheck();
}

void Corvanta::OnApplicationFocus(bool focus) {
    if (instance_.get() != this) return;
    // Coming back from a banner click starts the delayed end of the open-ad pause. pauseOpenAds
    // stays as it is until that delay is over, so the test further down in this same call still
    // sees a running pause and shows no open ad.
    if (isBannerClicked) {
        isBannerClicked = false;
        enableOpenAdsWhichWereTemporarilyPaused();
    }
    if (!focus) {
        backgroundSince = engine::Clock::Now();
        log("The App is in Bckground");
        return;
    }
    log("The App is No Longer in Bckground");
    // Before init, coming to the foreground is ignored without a log line; a temporary pause is
    // ignored with one.
    if (!AdsSDKInitialized || pauseOpenAds) {
        if (pauseOpenAds) log("Cannot Show Open Ads because they are Temporarily Disabled.");
        return;
    }
    log("Show OpenAds on State Changed.");
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
        PlaceholderReader::Instance().OpenAdPlaceHolder);
    if (!entry) {
        log("OpenAds OnResume Json Object is Null. Check JSON");
        return;
    }
    if (!entry->OpenAd.ShowOnResume) {
        log("OpenAds OnResume are Disabled from Json");
        return;
    }
    // Admob is the one network tested for by name, and any other value goes to MaxOpenAds.
    // StartOpenAdLogic chooses in the same way; the two must stay alike, or the start-up and
    // resume ads would come from different managers.
    OpenAdsManager* manager = nullptr;
    if (entry->OpenAd.Network == AdNetwork::Admob)
        manager = AdmobOpenAds::Instance();
    else
        manager = MaxOpenAds::Instance();
    if (manager) manager->checkForOpenAdsOnStateChanged(true);
}

void Corvanta::OnDisable() {
    // TryCurrent is used because the engine may already be gone when the facade is switched off at
    // shutdown. The id -1 stands for no listener, so a second OnDisable does nothing.
    if (sceneLoadedListener_ >= 0)
        if (engine::Engine* e = engine::Engine::TryCurrent())
            e->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = -1;
}

void Corvanta::OnDestroy() {
    // Assigning an empty pause goes through the move assignment, which calls End on the one held.
    // An update still in progress therefore gives up its pause here, before the instance is
    // released.
    updatePause_ = {};
    instance_.Release(this);
}

// Carries out on the frame loop what other code has asked for by raising flags. The Firebase and
// review flags are lowered before their work starts, so a request raised during that work is kept
// for the next frame instead of being wiped.
void Corvanta::Update() {
    if (pleaseRemoveAds) CarryOutAdsRemoval();
    if (StartFirebaseInitialization) {
        StartFirebaseInitialization = false;
        // Consent, the tracking answer and the error paths may all ask; once is enough.
        if (!firebaseStarted_) {
            firebaseStarted_ = true;
            FirebaseManager::Instance().InitializeFirebase();
        }
    }
    if (flg_openGoogleReviewDialog) {
        flg_openGoogleReviewDialog = false;
        if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance())
            review->ShowRateUsDialog();
    }
    // Cleared before the queue is taken: a report pushed in between is taken
    // now and leaves the flag up for one empty look next frame.
    logLTV = revenueWaiting_.exchange(false, std::memory_order_acquire) && !pendingRevenue_.Empty();
    if (logLTV) {
        logLTV = false;
        DrainRevenueReports();
    }
    if (DevMode::enabled() && engine::Engine::Current().input().GetKeyDown(engine::Key::N))
        sdk::Reachability::Toggle();
}

// The choice is saved as 1, the value Start compares with, so the removal holds in later runs. The
// banners already on screen are hidden here, as the saved value alone would not take them down.
void Corvanta::CarryOutAdsRemoval() {
    Preferences::Set(Preferences::kRemoveAds, 1);
    hideBanner();
    hideBigBanner();
    _areAdsRemoved = true;
    pleaseRemoveAds = false;
}

// Start-up --------------------------------------------------------------------------------

void Corvanta::setFirebaseRemoteFuntionsForGameLogic(
    std::function<void(sdk::RemoteValues&)> _customRemoteValuesFuntion,
    std::function<void()> PullGameLogicRemoteFuntion) {
    FirebaseManager::Instance().setFirebaseRemoteValuesGameLogicFN(
        std::move(_customRemoteValuesFuntion), std::move(PullGameLogicRemoteFuntion));
}

// The callback goes straight to the helper if there is one. Otherwise it is kept in
// byteBrewHelperRemoteFuntion until SwitchOnByteBrewHelper finds a helper. callByteBrewRemoteOnce
// records that one has been handed over, so a kept callback does not later replace it.
void Corvanta::setByteFuntionsForGameLogic(std::function<void()> PullGameLogicRemoteFuntion) {
    if (!EnableByteBrew) {
        log("ByteBrew is Disabled. Remote callback not set.");
        return;
    }
    if (ByteBrewHelper* helper = ByteBrewHelper::Instance.get()) {
        helper->setRemoteConfigOnSuccess(std::move(PullGameLogicRemoteFuntion));
        callByteBrewRemoteOnce = true;
        return;
    }
    byteBrewHelperRemoteFuntion = std::move(PullGameLogicRemoteFuntion);
    log("ByteBerewHelper Instance Was Null. Will Initialize it Later.");
}

void Corvanta::SwitchOnByteBrewHelper() {
    if (!EnableByteBrew) {
        log("ByteBrew is Disabled.");
        return;
    }
    // The object is activated before the instance is looked up, so a helper that registers itself
    // on waking is found in this same call.
    if (ByteBrewHelperObj && !ByteBrewHelperObj->activeSelf()) {
        ByteBrewHelperObj->SetActive(true);
        log("ByteBrew is Enabled.");
    }
    ByteBrewHelper* helper = ByteBrewHelper::Instance.get();
    if (helper && byteBrewHelperRemoteFuntion && !callByteBrewRemoteOnce) {
        helper->setRemoteConfigOnSuccess(std::move(byteBrewHelperRemoteFuntion));
        // A moved-from std::function has no specified content, so it is emptied by hand. The test
        // above relies on it being empty when no callback is waiting.
        byteBrewHelperRemoteFuntion = nullptr;
        callByteBrewRemoteOnce = true;
        log("ByteBrew Remote is Set.");
    }
}

// Works once: canCallStartUpScene is the gate, and the first caller through closes it. Firebase
// and the timer in StartOpenAdLogic_cr can both get here, and the later one is logged with its msg
// and turned away. Closing the gate also lets PrepareReviewForDirectStart go on.
void Corvanta::StartOpenAdLogic(std::string_view msg) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    if (!firebase.canCallStartUpScene) {
        log("Cannot Call StartOpenAdLogic because of the check.: " + std::string(msg));
        return;
    }
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
        PlaceholderReader::Instance().OpenAdPlaceHolder);
    OpenAdsManager* manager = nullptr;
    if (entry->OpenAd.Network == AdNetwork::Admob)
        manager = AdmobOpenAds::Instance();
    else
        manager = MaxOpenAds::Instance();
    if (manager) manager->CallFromFirebase_StartOpenAdFuntionality = true;
    firebase.canCallStartUpScene = false;
}

// The back-up for a Firebase that is slow or silent. If StartOpenAdLogic has already been called
// through by then, the call at the end is turned away by its gate and has no effect on the open
// ads.
engine::Sequence Corvanta::StartOpenAdLogic_cr(float delayInSeconds) {
    co_await engine::Wait(delayInSeconds);
    engine::Log::Info("Firebase Not initialized timely, overriding Firebase.");
    // Attribution must not wait for a Firebase that never answers.
    Corvanta_AppsFlyer::Instance().initAppsFlyer(FirebaseManager::Instance()._FirebaseOkToUse);
    StartOpenAdLogic("Call from Timer Logic");
}

void Corvanta::RefuseBeforeInit() {
    // A request this early is a fault of the caller; the game goes on and
    // the request is refused instead of ending the application.
    engine::Log::Error(std::string(kNotInitialized));
    // The hook is optional and null after a reset. When set, it receives the same text as the
    // error log, so a caller can react to an early request in its own way.
    if (strictGateHook) strictGateHook(kNotInitialized);
}

// Advertisements --------------------------------------------------------------------------

bool Corvanta::ShowInterestitial(Placeholders placeHolderName,
                                 std::function<void()> interAdClosed) {
    try {
        // False means that no interstitial was started: the internet check refused, init has not
        // run, the manager is missing or declined, or an exception was caught. On the refusals
        // made here interAdClosed is not called, so a caller that waits for it must carry on by
        // itself when it gets false.
        if (!isInternetAvailable()) {
            log("No Internet to Show Inter Ads");
            return false;
        }
        Placeholder_Inter = placeHolderName;
        log("Trying to show ad for " + PlaceholderName(placeHolderName));
        if (!AdsSDKInitialized) {
            RefuseBeforeInit();
            return false;
        }
        InterestitialsManager* manager = InterestitialsManager::Instance();
        // A shown interstitial counts for the level's ad summary when it closes.
        auto closed = [interAdClosed = std::move(interAdClosed)] {
            if (ByteBrewController* game = ByteBrewController::Instance.get())
                game->AdWatched(static_cast<int>(sdk::ByteBrew::AdType::Interstitial));
            if (interAdClosed) interAdClosed();
        };
        return manager && manager->ShowInterestitial(std::move(closed));
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing Inter ") + e.what());
        return false;
    }
}

void Corvanta::showRewardedVideoAds(Placeholders placeHolderName,
                                    std::function<void()> rewardedAdCompleted,
                                    std::function<void()> rewardedFailedCallback) {
    // Once SDKInitCallSent is up, the request goes to RVManager together with both callbacks. The
    // failure callback is called directly from here only when the request comes before init; after
    // that it is the manager's to call.
    try {
        Placeholder_RV = placeHolderName;
        log("Trying to show ad for " + PlaceholderName(placeHolderName));
        if (SDKInitCallSent) {
            if (isInternetAvailable()) {
                RVManager* manager = RVManager::Instance();
                // Wraps the caller's callback so that a completed video is counted as a Reward ad
                // first. The wrapper owns the moved callback, which therefore lives as long as the
                // manager keeps it.
                auto completed = [rewardedAdCompleted = std::move(rewardedAdCompleted)] {
                    if (ByteBrewController* game = ByteBrewController::Instance.get())
                        game->AdWatched(static_cast<int>(sdk::ByteBrew::AdType::Reward));
                    if (rewardedAdCompleted) rewardedAdCompleted();
                };
                if (!manager || !manager->showRewardedVideoAds(std::move(completed),
                                                               std::move(rewardedFailedCallback)))
                    _ShowAndroidToastMessage(kNoVideoToastLower);
            } else {
                _ShowAndroidToastMessage(kNoVideoToastUpper);
            }
        } else if (!AdsSDKInitialized) {
            RefuseBeforeInit();
            if (rewardedFailedCallback) rewardedFailedCallback();
        }
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing RVs ") + e.what());
    }
}

void Corvanta::showRVInter(Placeholders placeHolderName, std::function<void()> rewardedAdCompleted,
                           std::function<void()> rewardedFailedCallback) {
    // Checks in order: init, internet, whether the configuration enables the format, and then the
    // network. Each refusal ends the request, and the manager is asked only after all have passed.
    try {
        Placeholder_RVInter = placeHolderName;
        if (!SDKInitCallSent) {
            if (!AdsSDKInitialized) {
                RefuseBeforeInit();
                if (rewardedFailedCallback) rewardedFailedCallback();
            }
            return;
        }
        if (!isInternetAvailable()) {
            _ShowAndroidToastMessage(kNoVideoToastLower);
            return;
        }
        const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
            PlaceholderReader::Instance().RVInterPlaceholder);
        if (!entry->RVInter.Enabled) {
            log("Rewarded Inters are Nor Admob or They are Not Enabled.");
            return;
        }
        if (entry->RVInter.Network != AdNetwork::Admob) {
            // For networks other than Admob the request becomes an ordinary rewarded video. It
            // then passes the gate and internet checks a second time, sets Placeholder_RV as well,
            // and is counted as a Reward ad on completion.
            showRewardedVideoAds(placeHolderName, std::move(rewardedAdCompleted),
                                 std::move(rewardedFailedCallback));
            return;
        }
        AdmobRVInter* manager = AdmobRVInter::Instance();
        if (!manager || !manager->showAdmobRVInter(placeHolderName, std::move(rewardedAdCompleted),
                                                   std::move(rewardedFailedCallback)))
            _ShowAndroidToastMessage(kNoVideoToastUpper);
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing RV Inter ") + e.what());
    }
}

// A missing manager counts as no ad available, here and in the two queries below. They test
// neither init nor the internet, so true does not promise that the matching show call will go
// through.
bool Corvanta::isRewardedVideoAvailable(Placeholders placeHolderName) {
    RVManager* manager = RVManager::Instance();
    return manager && manager->isRewardedVideoAdAvailable(placeHolderName);
}

bool Corvanta::isInterestitialAvailable(Placeholders placeHolderName) {
    InterestitialsManager* manager = InterestitialsManager::Instance();
    return manager && manager->isInterestitialReadyToShow(placeHolderName);
}

bool Corvanta::isRewardedInterestitialAvailble() {
    AdmobRVInter* manager = AdmobRVInter::Instance();
    return manager && manager->isRewardedIntertitialAvailable();
}

void Corvanta::enabelRVInterAds() {
    if (RVInterObj) RVInterObj->SetActive(true);
}

void Corvanta::ShowBanner(Placeholders BannerAdPlaceholderName, sdk::AdmobAdSize AdmobAdsize,
                          sdk::AdmobAdPosition AdmobAdPosition,
                          sdk::MaxBannerPosition bannerPosition) {
    // Unlike showBigBanner, this does not test AdsSDKInitialized, so a call before init goes on to
    // the configuration and the manager. A request refused here is dropped and not repeated later.
    try {
        if (!isInternetAvailable()) {
            log("No Internet to Show Banner Ads");
            return;
        }
        Placeholder_Banner = BannerAdPlaceholderName;
        const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
            PlaceholderReader::Instance().SimpleBannerPlaceHolder);
        const AdType& banner = entry->SimpleBanner;
        if (!entry) log("Banners Json Object is Null. Check JSON");
        if (!banner.Enabled) {
            log("Banners are Disabled from Json");
            return;
        }
        // StartFromSession is the first session that gets banners. With 3 configured, sessions 1
        // and 2 are refused and session 3 is the first to pass; showBigBanner counts in the same
        // way.
        if (SDKsessionNumber < banner.StartFromSession) {
            log("Banners Cannot be Shown Due to Session Number." +
                std::to_string(banner.StartFromSession) + "/" + std::to_string(SDKsessionNumber));
            return;
        }
        if (banner.Network == AdNetwork::Admob) {
            if (AdmobBanners* admob = AdmobBanners::Instance())
                admob->ShowBanner(AdmobAdsize, AdmobAdPosition, banner.Expandable, banner.Adaptive);
        } else if (MaxBanners* max = MaxBanners::Instance()) {
            max->ShowBanner(bannerPosition, banner.Adaptive);
        }
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing Banner ") + e.what());
    }
}

void Corvanta::showBigBanner(Placeholders BannerAdPlaceholderName,
                             sdk::AdmobAdPosition AdmobAdPosition,
                             sdk::MaxBannerPosition bannerPosition) {
    try {
        if (!isInternetAvailable()) {
            log("No Internet to Show MRect Banner Ads");
            return;
        }
        Placeholder_BigBanner = BannerAdPlaceholderName;
        // The placeholder is recorded before this test, so it names the latest request even when
        // that request is refused for coming before init.
        if (!AdsSDKInitialized) {
            RefuseBeforeInit();
            return;
        }
        const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
            PlaceholderReader::Instance().MrectPlaceHolder);
        const AdType& mrec = entry->MedRect;
        if (!entry) log("MedRect Json Object is Null. Check JSON");
        if (!mrec.Enabled) {
            log("MedRect are Disabled from Json");
            return;
        }
        if (SDKsessionNumber < mrec.StartFromSession) {
            log("MedRect Cannot be Shown Due to Session Number.");
            return;
        }
        if (mrec.Network == AdNetwork::Admob) {
            if (AdmobBanners* admob = AdmobBanners::Instance())
                admob->showBigBanner(AdmobAdPosition);
        } else if (MaxBanners* max = MaxBanners::Instance()) {
            max->showBigBanner(bannerPosition);
        }
    } catch (const std::exception& e) {
        log(std::string("Exception While Showing BigBanner ") + e.what());
    }
}

// Both networks are told to hide, whatever the configuration says. Asking only the configured one
// could leave a banner standing if the setting changed after it was shown. hideBigBanner does the
// same.
void Corvanta::hideBanner() {
    if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBanner();
    if (MaxBanners* max = MaxBanners::Instance()) max->hideBanner();
}

void Corvanta::hideBigBanner() {
    if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBigBanner();
    if (MaxBanners* max = MaxBanners::Instance()) max->hideBigBanner();
}

// The comparison is strict: with adTimerInter at 30, exactly 30 seconds is still too early and
// 30.004 passes. The log rounds to two decimals, so that last case prints as 30.00 and yet returns
// True. With the 0 set by Start, any time above zero passes.
bool Corvanta::canShowInterBecauseOfTimeCheck() {
    const double seconds =
        std::chrono::duration<double>(engine::Clock::Now() - lastAdShownTime).count();
    tempBoolForTimeCheckInter = seconds > static_cast<double>(adTimerInter);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", seconds);
    log("LastAdShow Time: " + std::string(shown) + "/" + std::to_string(adTimerInter) +
        " So Returning: " + TrueFalse(tempBoolForTimeCheckInter));
    return tempBoolForTimeCheckInter;
}

void Corvanta::pauseOpenAdsTemporarily() {
    pauseOpenAds = true;
    log("Temporary OpenAds Paused Enabled");
}

// A new call restarts the delay instead of adding a second one. With calls at 0 and 1 second, the
// pause ends one full kOpenAdsReenableDelay after the second call.
void Corvanta::enableOpenAdsWhichWereTemporarilyPaused() {
    log("Call sent to Enable Temporary OpenAds Paused");
    if (reenableWait_) StopSequence(reenableWait_);
    reenableWait_ = StartSequence(ReenableOpenAdsAfterDelay());
}

engine::Sequence Corvanta::ReenableOpenAdsAfterDelay() {
    co_await engine::Wait(kOpenAdsReenableDelay);
    pauseOpenAds = false;
    // The handle is cleared once the wait is over, so a later call does not try to stop a sequence
    // that has already ended.
    reenableWait_ = {};
    log("Temporary OpenAds Paused Disabled");
}

// The pause begins with the object and is given up by End, which starts the delayed re-enabling
// instead of lifting the pause at once. A holder must therefore expect open ads to stay off a
// little longer than the object lives.
Corvanta::ScopedOpenAdsPause::ScopedOpenAdsPause(Corvanta& facade) : facade_(&facade) {
    facade.pauseOpenAdsTemporarily();
}

Corvanta::ScopedOpenAdsPause::ScopedOpenAdsPause(ScopedOpenAdsPause&& other) noexcept
    : facade_(std::move(other.facade_)) {
    // The source is emptied explicitly so that just one object still stands for the pause. If both
    // kept the facade, the pause would be ended twice, the first time while its new owner still
    // needs it.
    other.facade_ = {};
}

Corvanta::ScopedOpenAdsPause& Corvanta::ScopedOpenAdsPause::operator=(
    ScopedOpenAdsPause&& other) noexcept {
    // The pause already held is ended before the other is taken over, or it would be lost without
    // its End. The self test matters: without it, assigning an object to itself would end its own
    // pause.
    if (this != &other) {
        End();
        facade_ = std::move(other.facade_);
        other.facade_ = {};
    }
    return *this;
}

void Corvanta::ScopedOpenAdsPause::End() {
    // The member is emptied before the facade is called, so a second End finds nothing to do. The
    // Ref is tested because the facade may have been destroyed while the pause was held.
    engine::Ref<Corvanta> facade = std::move(facade_);
    facade_ = {};
    if (facade) facade->enableOpenAdsWhichWereTemporarilyPaused();
}

bool Corvanta::getShowMultipleOpenAds() {
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj(
        PlaceholderReader::Instance().OpenAdPlaceHolder);
    if (!entry) {
        log("OpenAd Json Object is Null. Check JSON");
        return false;
    }
    if (!entry->OpenAd.ShowOnResume) {
        log("OpenAds are Disabled on Resume from Json");
        return false;
    }
    return true;
}

// While ad breaks are disabled, the call changes nothing: an earlier callback and its timer stay
// as they were. Otherwise the old timer is stopped before the new one starts, so two loops cannot
// run side by side and call the callback twice per interval.
void Corvanta::setAdBreakCallBack(std::function<void()> YourAdBreakFuntion, bool runOnlyOnce) {
    if (!EnableAdBreak) {
        log("AdBreak is Disabled..Make sure it is enabled.");
        return;
    }
    adBreakCallBack = std::move(YourAdBreakFuntion);
    stopAdBreakLogic();
    adBreakWait_ = StartSequence(AdBreakTimerLoop(runOnlyOnce));
    log("AdBreak Started");
}

engine::Sequence Corvanta::AdBreakTimerLoop(bool runOnlyOnce) {
    // The wait comes before the callback, so nothing fires at the start. With AdBreakTimer at 60
    // the callback runs at about 60, 120 and 180 seconds, or just at 60 with runOnlyOnce. The
    // timer value is read anew each round, so a change applies from the next wait on.
    while (true) {
        co_await engine::Wait(AdBreakTimer);
        if (adBreakCallBack) adBreakCallBack();
        if (runOnlyOnce) break;
        log("AdBreak Timer Restarted.");
    }
    adBreakWait_ = {};
}

void Corvanta::stopAdBreakLogic() {
    if (adBreakWait_) StopSequence(adBreakWait_);
    adBreakWait_ = {};
}

// Analytics, remote values, review, connectivity -------------------------------------------

void Corvanta::logEvent(std::string_view eventName) {
    FirebaseManager::Instance().logEvent(eventName);
}

void Corvanta::logEventWithStringValueParameter(std::string_view eventName,
                                                std::string_view parameterName,
                                                std::string_view parameterValue) {
    FirebaseManager::Instance().logEventWithStringValueParameter(eventName, parameterName,
                                                                 parameterValue);
}

void Corvanta::logEventWithIntValueParameter(std::string_view eventName,
                                             std::string_view parameterName, int parameterValue) {
    FirebaseManager::Instance().logEventWithIntValueParameter(eventName, parameterName,
                                                              parameterValue);
}

void Corvanta::logLevelProgression(FirebaseManager::LevelStatus levelStatus,
                                   FirebaseManager::LevelType levelType, int LevelNumber,
                                   FirebaseManager::LevelFailReason levelFailReason) {
    FirebaseManager::Instance().logLevelProgression(levelStatus, levelType, LevelNumber,
                                                    levelFailReason);
}

void Corvanta::logPowerUpUsage(FirebaseManager::PowerUpNames PowerUpNameStanderdized,
                               std::string_view powerUpNameAsPerGame) {
    FirebaseManager::Instance().logPowerUpUsage(PowerUpNameStanderdized, powerUpNameAsPerGame);
}

void Corvanta::updateUserLevelLTV(double value, std::string_view format) {
    // Paid reports may come from the networks' threads, several in a frame:
    // each is queued and counted on the next frame, in the order they came.
    // The loop raises logLTV when it finds the queue filled.
    pendingRevenue_.Push({value, std::string(format)});
    revenueWaiting_.store(true, std::memory_order_release);
}

// Reports are handled one by one because each needs its own before and after total. From 0.10,
// reports of 0.02 and 0.03 give the steps 0.10 to 0.12 and 0.12 to 0.15, each with its own format,
// instead of a single jump of 0.05.
void Corvanta::DrainRevenueReports() {
    for (PaidReport& report : pendingRevenue_.TakeAll()) {
        AdRevenueByFormat = report.value;
        AdFormat = std::move(report.format);
        updateUserLevelLTVOnMainThread();
    }
}

// The new total is saved with each report, so a run that ends suddenly loses none already counted.
// The cache moves up last, because the threshold check and the log line still need the total from
// before this report.
void Corvanta::updateUserLevelLTVOnMainThread() {
    userLevelLTV = previousOnedayAdRevenueCache + AdRevenueByFormat;
    Preferences::Set(Preferences::kUserLevelLTV, static_cast<float>(userLevelLTV));
    LogTcpaFirebaseAdRevenueEvent(previousOnedayAdRevenueCache, userLevelLTV, AdFormat);
    log("*** " + std::to_string(previousOnedayAdRevenueCache) + " : " +
        std::to_string(AdRevenueByFormat) + " : " + std::to_string(userLevelLTV));
    previousOnedayAdRevenueCache = userLevelLTV;
}

void Corvanta::LogTcpaFirebaseAdRevenueEvent(double previousAdsLTV, double currentAdsLTV,
                                             std::string_view format) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    // Lowest threshold first, so one big impression reports in rising order.
    const std::pair<double, std::string_view> thresholds[] = {{firebase.LtvDay1Top50, kLtvTop50},
                                                              {firebase.LtvDay1Top40, kLtvTop40},
                                                              {firebase.LtvDay1Top30, kLtvTop30},
                                                              {firebase.LtvDay1Top20, kLtvTop20},
                                                              {firebase.LtvDay1Top10, kLtvTop10}};
    for (const auto& [threshold, name] : thresholds) {
        // A threshold counts as crossed when the old total is below it and the new one has reached
        // it. Going from 0.04 to 0.12 with thresholds 0.05, 0.10 and 0.20 sends the first two
        // events. The next report starts at 0.12 and sends neither again. From a total of zero or
        // more, a threshold of 0 does not fire.
        if (!(previousAdsLTV < threshold && currentAdsLTV >= threshold)) continue;
        thresholdEventName = std::string(name);
        // Before Firebase is ready the event waits in its queue rather than being lost.
        if (firebase.logRevenueThresholdEvent(name, currentAdsLTV, format))
            log("LTV Logged: " + std::to_string(currentAdsLTV) +
                ": With Event: : " + thresholdEventName);
        else
            log("Firebase not Working.");
    }
}

long long Corvanta::getRemoteLong(std::string_view key, long long DefaultValue) {
    return FirebaseManager::Instance().getRemoteLong(key, DefaultValue);
}

bool Corvanta::getRemoteValuebool(std::string_view key, bool DefaultValue) {
    return FirebaseManager::Instance().getRemoteValuebool(key, DefaultValue);
}

double Corvanta::getValueDouble(std::string_view key, double DefaultValue) {
    return FirebaseManager::Instance().getValueDouble(key, DefaultValue);
}

std::string Corvanta::getValueString(std::string_view key, std::string_view DefaultValue) {
    return FirebaseManager::Instance().getValueString(key, DefaultValue);
}

bool Corvanta::ShowRateUsDialog(int currentGameLevel) {
    GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
    if (!review || !review->EnableInAppReview) {
        log("Review System is Disabled.");
        return false;
    }
    log("Review System is Enabled. Starting Review Logic.");
    // Any stored value other than 0 counts as reviewed and blocks the dialog, in later runs too,
    // since setUserReviewValue saves it in the preferences.
    if (getUserReviewValue() != 0) {
        log("Cannot Show Review, Already done by User.");
        return false;
    }
    // The level must match exactly. With UserReviewLevelNo at 3, level 3 asks for the review,
    // while levels 2 and 4 do not, so a player who skips the check at level 3 is not asked later.
    // The true returned below says that the level matched, not that the player rated.
    if (currentGameLevel == UserReviewLevelNo) {
        log("Level Matched.Trying to Show Rating Dialog");
        if (byPassCutomRateUsDialog)
            review->ShowRateUsDialog();  // the store's own review, whatever it answers
        else if (RateUsDialog)
            RateUsDialog->SetActive(true);
        return true;
    }
    log("Level Not Matched.Rating Dialog will not be shown." + std::to_string(currentGameLevel) +
        "/" + std::to_string(UserReviewLevelNo));
    return false;
}

void Corvanta::setUserReviewValue(int value) {
    Preferences::Set(Preferences::kUserHasReviewed, value);
}

int Corvanta::getUserReviewValue() const {
    return Preferences::Get(Preferences::kUserHasReviewed);
}

void Corvanta::startCheckingForAnUpdate() {
    appUpdateManager = true;
    StartSequence(CheckForUpdate());
}

engine::Sequence Corvanta::CheckForUpdate() {
    struct Answer {
        bool done = false;
        sdk::Outcome outcome;
        sdk::AppUpdateInfo info;
    };
    // The answer is shared between the sequence and the store's callback. If the sequence is
    // stopped before the store replies, the callback still writes into live memory. A store that
    // does not answer leaves only this sequence waiting, as init has moved on.
    auto answer = std::make_shared<Answer>();
    sdk::AppUpdate::RequestAppUpdateInfo([answer](const sdk::Outcome& o, sdk::AppUpdateInfo i) {
        *answer = {true, o, i};
    });
    while (!answer->done) co_await engine::NextFrame();
    if (!answer->outcome.ok) {
        log("App Update Check Failed with Error: " + answer->outcome.message);
        co_return;
    }
    appUpdateInfoResult = answer->info;
    appUpdateOptions = sdk::AppUpdateOptions{true, false};
    log("App Update Check is Successful.Starting Update Logic with Staneless Days: " +
        std::to_string(answer->info.clientVersionStalenessDays) +
        " and Priroty: " + std::to_string(answer->info.updatePriority));
    // Whether an update is available is the store's to answer when asked to start.
    StartSequence(StartFlexibleUpdate());
}

engine::Sequence Corvanta::StartFlexibleUpdate() {
    auto request = std::make_shared<sdk::AppUpdateRequest>();
    sdk::AppUpdate::StartUpdate(appUpdateInfoResult.value_or(sdk::AppUpdateInfo{}),
                                appUpdateOptions, request);
    log("App Update Started.");
    // The pause is kept in a member, not in this sequence, because CompleteFlexibleUpdate ends it
    // after this sequence is over and OnDestroy may have to end it earlier. It covers the whole
    // wait for the request, so a return from the store's screen shows no open ad.
    updatePause_ = PauseOpenAds();
    while (!request->isDone) co_await engine::NextFrame();
    log("App Update Finished.");
    StartSequence(CompleteFlexibleUpdate());
}

engine::Sequence Corvanta::CompleteFlexibleUpdate() {
    updatePause_.End();
    // The optional stays empty until the callback fills it, which is what the loop below tests. It
    // is shared so that it outlives the sequence if the callback comes late.
    auto failure = std::make_shared<std::optional<sdk::Outcome>>();
    sdk::AppUpdate::CompleteUpdate([failure](const sdk::Outcome& o) { *failure = o; });
    // A completed install restarts the application; only a failure comes back.
    while (!failure->has_value()) co_await engine::NextFrame();
    log("Update Failed with Error: " + (*failure)->message);
}

// True means that the caller may go on, not that there is a connection. Offline, false comes back
// only with EnableNoInternetCheck on and no purchase stored. The call also has effects: it can
// send the offline event, open the dialog and slow the game, so it is no plain query to poll.
bool Corvanta::isInternetAvailable() {
    if (sdk::Reachability::IsReachable()) {
        log("Network Aavailable.");
        return true;
    }
    // The offline event is sent for the first failed look only; the flag is not raised again in
    // this method.
    if (logNoInternetOnceOnly) {
        logNoInternetOnceOnly = false;
        logEvent(kNoInternetEvent);
    }
    if (EnableNoInternetCheck && Preferences::Get(Preferences::kOneInappPurchased) == 0) {
        if (NoInternetDialog) NoInternetDialog->SetActive(true);
        // The game runs at a tenth of its speed behind the dialog until disableNoInternetDialog
        // sets the scale back.
        engine::Time::SetTimeScale(0.1f);
        return false;
    }
    log("Internet Dilaog is Disabled, or  user has done an inapp purchase.");
    return true;
}

void Corvanta::disableNoInternetDialog() {
    // The scale goes to 1, not to the value it had before the dialog, so a game that was running
    // at another speed has to set it again.
    engine::Time::SetTimeScale(1);
    if (NoInternetDialog) NoInternetDialog->SetActive(false);
}

void Corvanta::_ShowAndroidToastMessage(std::string_view message) {
    sdk::Toast::Show(message);
}

// Either part may be missing: an empty msg or a null exception leaves out its own line, and with
// both missing nothing is logged.
void Corvanta::LogException(const std::exception* e, std::string_view msg) {
    if (!msg.empty()) log("Exception Helper Message: " + std::string(msg));
    if (e) log("Exception: " + std::string(e->what()));
}

// With logs switched off, the first call writes a single notice that they are disabled, and later
// calls are silent. Without that notice an empty log would look like a facade that is not running.
void Corvanta::log(std::string_view msg) {
    if (EnableLogs) {
        engine::Log::Info(std::string(kLogPrefix) + std::string(msg));
    } else if (logOnce) {
        logOnce = false;
        engine::Log::Info(std::string(kLogPrefix) + std::string(kLogsDisabled));
    }
}

// For code that has no facade at hand. With one, the EnableLogs switch applies as in log; without
// one, the message is written with the same prefix regardless of that switch, so early messages
// are not lost.
void Corvanta::LayerLog(std::string_view msg) {
    if (Corvanta* facade = Instance())
        facade->log(msg);
    else
        engine::Log::Info(std::string(kLogPrefix) + std::string(msg));
}
