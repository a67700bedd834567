/// @file Corvanta.h
/// The services facade: the one entry point through which the game shows
/// ads at named placements, logs events, reads remote values, asks for a
/// review and learns whether it is online. It owns the layer's run-time
/// settings (from the ads configuration), the interstitial time gate, the
/// ads-removed state, the temporary pause of app-open ads and the layer's
/// log line. Its ad-format managers sit on the same object.
#pragma once
#include <atomic>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/time/HandOffQueue.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/AppUpdate.h"
#include "platform/sdk/FirebaseRemoteConfig.h"
#include "services/AdPlaceholders.h"

/// `get` + field and `set` + field, exactly as the field is declared.
#define CORVANTA_ACCESSORS(Type, Name) \
    Type get##Name() const {           \
        return Name;                   \
    }                                  \
    void set##Name(Type value) {       \
        Name = value;                  \
    }

class Corvanta : public engine::Component {
public:
    using Placeholders = CorvantaPlaceholders;
    using DateTime = engine::Clock::TimePoint;

    // Log lines the layer prints, kept here so tests can name them.
    static constexpr std::string_view kLogPrefix = "Corvanta: ";
    static constexpr std::string_view kLogsDisabled = "All Logs are Disabled";
    static constexpr std::string_view kNotInitialized =
        "!!!!SDK is not Initialized. Make sure you have called init funtion.!!!";
    static constexpr std::string_view kNoVideoToastLower =
        "Rewarded Videos are Not Available. Check your internet connection.";
    static constexpr std::string_view kNoVideoToastUpper =
        "Rewarded Videos are Not Available. Check your Internet Connection.";
    static constexpr std::string_view kNoInternetEvent = "NoInternetConnection";
    /// Seconds (game time) the temporary pause of app-open ads lasts after its end is asked for.
    static constexpr double kOpenAdsReenableDelay = 15;
    /// The start-up back-up timer, started when Firebase is initialised.
    static constexpr double kFirebaseBackUpSeconds = 5;
    /// Real seconds a consent update may take before it counts as an error.
    static constexpr double kConsentUpdateTimeout = 10;
    /// Real seconds after the facade starts by which the main menu is
    /// released whatever else happened: longer than every regular path
    /// (consent timeout, Firebase back-up, the longest launch wait).
    static constexpr double kMenuBackUpSeconds = 30;
    static constexpr std::string_view kStartMethodCalled = "Start Method Called.";
    static constexpr std::string_view kLoadMainMenuSent = "Call sent to load MainMenu";
    static constexpr std::string_view kShowMainMenuSent = "Call sent to Show MainMenu ";
    static constexpr std::string_view kNoHeldLoad = "SceneSwitchasyncOperation is Null ";
    static constexpr std::string_view kMenuLoadedAtOnce =
        "No held main menu load; loading MainMenu at once.";
    static constexpr std::string_view kMenuBackUpLog =
        "Start-up did not release the main menu in time; releasing it now.";
    static constexpr std::string_view kConsentTimeoutLog =
        "Consent information update timed out; using the cached answer.";
    static constexpr std::string_view kSDKInfoEvent = "SDKInfo";
    /// The tracking-authorisation status that does not start Firebase.
    static constexpr int kTrackingStatusDefer = 100;

    /// The live facade, or the first one among the loaded scene objects.
    static Corvanta* Instance();
    static std::string PlaceholderName(Placeholders placement) {
        return ::PlaceholderName(placement);
    }

    // --- Settings from scene data -----------------------------------------
    std::string SplashSceneName = "Splash";
    std::string MainMenuSceneName = "MainMenu";
    bool EnableByteBrew = true;
    bool isChildDirected = false;
    bool EnableBannerOnInit = false;
    std::string AdmobOpenAdID = "tilecairn-admob-app-open";
    std::string AdmobBannerID = "tilecairn-admob-banner";
    std::string AdmobBigBannerID = "tilecairn-admob-mrec";
    std::string AdmobInterID = "tilecairn-admob-interstitial";
    std::string AdmobRVideoID = "tilecairn-admob-rewarded";
    std::string AdmobRVInterID = "tilecairn-admob-rewarded-interstitial";
    std::string ApplovinSDKKey = "tilecairn-max-sdk-key";
    std::string ApplovinOpenAdID = "tilecairn-max-app-open";
    std::string ApplovinBannerUnitID = "tilecairn-max-banner";
    std::string ApplovinBigBannerUnitID = "tilecairn-max-mrec";
    std::string ApplovoinInterestitialUnitID = "tilecairn-max-interstitial";
    std::string ApplovoinInterestitialUnitIDWithoutAdmob = "tilecairn-max-interstitial-2";
    std::string ApplovoinRewardedVideoUnitID = "tilecairn-max-rewarded";
    engine::Ref<engine::GameObject> ByteBrewHelperObj;
    engine::Ref<engine::GameObject> OpenAdBG;
    engine::Ref<engine::GameObject> RateUsDialog;
    engine::Ref<engine::GameObject> NoInternetDialog;
    engine::Ref<engine::GameObject> RVInterObj;

    // --- Run-time settings (the "Configs" entry overwrites them) ----------
    std::string sdkVersion = "Corvantics_4.3";
    bool EnableLogs = true;
    bool DoubleBannerAds = true;
    bool EnableNoInternetCheck = false;
    bool EnableQualityControl = false;
    int adTimerInter = 0;
    bool enableFirebaseLogs = true;
    float maxWaitToShowOpenAd = 10;
    int UserReviewLevelNo = 3;
    bool isTestModeEnabled = false;
    bool EnableForceUpdate = true;
    bool EnableAdBreak = false;
    int AdBreakTimer = 60;
    bool byPassCutomRateUsDialog = false;
    bool LogAFExtraEvents = false;

    // --- State and flags ---------------------------------------------------
    bool _areAdsRemoved = false;
    bool pleaseRemoveAds = false;
    bool AdShowingAtTheMoment = false;
    DateTime lastAdShownTime{};
    bool tempBoolForTimeCheckInter = false;
    bool AdsSDKInitialized = false;
    bool SDKInitCallSent = false;
    bool runOnce = false;
    int SDKsessionNumber = 0;
    DateTime SDKStartTime{};
    std::string currentActiveSceneName;
    bool StartFirebaseInitialization = false;
    bool flg_openGoogleReviewDialog = false;
    bool pauseOpenAds = false;
    bool isBannerClicked = false;
    bool bannerCalledBeforeInit = false;
    bool bannerHideCallSent = false;
    bool bigBannerHideCallSent = false;
    bool bannerBeingShown = false;
    bool BigbannerBeingShown = false;
    bool OpenAdCheck_BannerBeingShown = false;
    bool OpenAdCheck_BigBannerBeingShown = false;
    bool logOnce = true;
    bool logNoInternetOnceOnly = true;
    bool callByteBrewRemoteOnce = false;
    std::function<void()> byteBrewHelperRemoteFuntion;
    std::function<void()> SDKInitSuccessCallback;
    std::function<void()> adBreakCallBack;
    std::shared_ptr<engine::AsyncOperation> SceneSwitchasyncOperation;
    engine::SequenceHandle CR_OpenAdBackUpIfFireBaseFails;
    double userLevelLTV = 0;
    double previousOnedayAdRevenueCache = 0;
    double AdRevenueByFormat = 0;
    std::string AdFormat;
    bool logLTV = false;
    std::string thresholdEventName;
    bool LoadAdsCallNotSentAlready = false;

    // Last placement asked for, per format.
    Placeholders Placeholder_Banner = Placeholders::Default;
    Placeholders Placeholder_BigBanner = Placeholders::Default;
    Placeholders Placeholder_RVInter = Placeholders::Default;
    Placeholders Placeholder_Inter = Placeholders::Default;
    Placeholders Placeholder_RV = Placeholders::Default;
    Placeholders Placeholder_OpenAd = Placeholders::Default;
    Placeholders Placeholder_inAppPurchase = Placeholders::Default;

    /// When set (tests), a show operation called before the gates are open
    /// also fails the test's assertion hook; the game itself only refuses.
    static inline std::function<void(std::string_view)> strictGateHook;

    // --- Lifecycle ---------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    // --- Start-up ------------------------------------------------------------
    /// Ads may be requested: the consent service's answer (cached between runs).
    bool adsConsentGiven = false;
    /// When the application last lost focus.
    DateTime backgroundSince{};
    /// Opens the show operations' gates; called by the main menu when it starts.
    void initCorvanta(sdk::AdmobAdPosition AdmobBannerPosition,
                      sdk::MaxBannerPosition bannerPosition, bool isDefaultBannerAdaptive);
    /// Waits a frame, then loads the main menu in the background, held back.
    engine::Sequence LoadSceneForMainMenu();
    /// Lets the held main menu appear (once; later calls change nothing).
    void setMainmenuScene();
    bool mainMenuReleased() const { return mainMenuReleased_; }
    /// The "SDKStartTime" event: whole seconds since start-up began.
    void logSDKStartTime();
    /// The tracking-authorisation answer (the iOS path; the desktop counts as Android).
    void OnTrackingAuthorization(int status);
    bool startedOnSplash() const { return startedOnSplash_; }
    bool isSDKInitialized() const { return AdsSDKInitialized; }
    void setSDKInitCallback(std::function<void()> callback) {
        SDKInitSuccessCallback = std::move(callback);
    }
    void setFirebaseRemoteFuntionsForGameLogic(
        std::function<void(sdk::RemoteValues&)> _customRemoteValuesFuntion,
        std::function<void()> PullGameLogicRemoteFuntion);
    /// The game's ByteBrew remote-config callback, for ByteBrewHelper; held
    /// until the helper exists.
    void setByteFuntionsForGameLogic(std::function<void()> PullGameLogicRemoteFuntion);
    /// At creation: switches the ByteBrewHelper object on when ByteBrew is
    /// enabled and hands it a callback that came first.
    void SwitchOnByteBrewHelper();
    /// Firebase initialisation on the next frame.
    void StartFirebaseInitializations() { StartFirebaseInitialization = true; }
    int getSessionNumber() const { return SDKsessionNumber; }
    /// Hands start-up over to the configured app-open manager, once per process.
    void StartOpenAdLogic(std::string_view msg);
    /// The back-up timer: after `delayInSeconds`, StartOpenAdLogic from the timer.
    engine::Sequence StartOpenAdLogic_cr(float delayInSeconds);

    // --- Advertisements ----------------------------------------------------
    bool ShowInterestitial(Placeholders placeHolderName,
                           std::function<void()> interAdClosed = nullptr);
    void showRewardedVideoAds(Placeholders placeHolderName,
                              std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);
    void showRVInter(Placeholders placeHolderName, std::function<void()> rewardedAdCompleted,
                     std::function<void()> rewardedFailedCallback);
    bool isRewardedVideoAvailable(Placeholders placeHolderName);
    bool isInterestitialAvailable(Placeholders placeHolderName);
    bool isRewardedInterestitialAvailble();
    void enabelRVInterAds();
    void ShowBanner(Placeholders BannerAdPlaceholderName, sdk::AdmobAdSize AdmobAdsize,
                    sdk::AdmobAdPosition AdmobAdPosition, sdk::MaxBannerPosition bannerPosition);
    void showBigBanner(Placeholders BannerAdPlaceholderName, sdk::AdmobAdPosition AdmobAdPosition,
                       sdk::MaxBannerPosition bannerPosition);
    void hideBanner();
    void hideBigBanner();
    bool canShowDoubleBanners() const { return DoubleBannerAds; }
    /// Ads removal takes effect on the next frame.
    void removeAds() { pleaseRemoveAds = true; }
    bool areAdsRemoved() const { return _areAdsRemoved; }
    /// Strictly more than `adTimerInter` seconds since `lastAdShownTime`.
    bool canShowInterBecauseOfTimeCheck();
    void pauseOpenAdsTemporarily();
    void enableOpenAdsWhichWereTemporarilyPaused();
    bool isOpenAdsPaused() const { return pauseOpenAds; }
    bool getShowMultipleOpenAds();
    void setAdBreakCallBack(std::function<void()> YourAdBreakFuntion, bool runOnlyOnce);
    void stopAdBreakLogic();

    /// Pauses app-open ads for as long as it lives (or until End), and then
    /// always asks for the re-enable; every full-screen experience holds one.
    class ScopedOpenAdsPause {
    public:
        ScopedOpenAdsPause() = default;
        explicit ScopedOpenAdsPause(Corvanta& facade);
        ~ScopedOpenAdsPause() { End(); }
        ScopedOpenAdsPause(ScopedOpenAdsPause&& other) noexcept;
        ScopedOpenAdsPause& operator=(ScopedOpenAdsPause&& other) noexcept;
        ScopedOpenAdsPause(const ScopedOpenAdsPause&) = delete;
        ScopedOpenAdsPause& operator=(const ScopedOpenAdsPause&) = delete;
        void End();
        bool active() const { return facade_ != nullptr; }

    private:
        engine::Ref<Corvanta> facade_;
    };
    [[nodiscard]] ScopedOpenAdsPause PauseOpenAds() { return ScopedOpenAdsPause(*this); }

    // --- Analytics, remote values, review, connectivity --------------------
    void logEvent(std::string_view eventName);
    void logEventWithStringValueParameter(std::string_view eventName,
                                          std::string_view parameterName,
                                          std::string_view parameterValue);
    void logEventWithIntValueParameter(std::string_view eventName, std::string_view parameterName,
                                       int parameterValue);
    void logLevelProgression(FirebaseManager::LevelStatus levelStatus,
                             FirebaseManager::LevelType levelType, int LevelNumber,
                             FirebaseManager::LevelFailReason levelFailReason);
    void logPowerUpUsage(FirebaseManager::PowerUpNames PowerUpNameStanderdized,
                         std::string_view powerUpNameAsPerGame);
    /// Queued (from any thread); the total is updated on the next frame.
    void updateUserLevelLTV(double value, std::string_view format);
    /// The threshold events between the two totals, lowest threshold first.
    void LogTcpaFirebaseAdRevenueEvent(double previousAdsLTV, double currentAdsLTV,
                                       std::string_view format);
    static constexpr std::string_view kLtvTop10 = "AdLTV_OneDay_Top10Percent";
    static constexpr std::string_view kLtvTop20 = "AdLTV_OneDay_Top20Percent";
    static constexpr std::string_view kLtvTop30 = "AdLTV_OneDay_Top30Percent";
    static constexpr std::string_view kLtvTop40 = "AdLTV_OneDay_Top40Percent";
    static constexpr std::string_view kLtvTop50 = "AdLTV_OneDay_Top50Percent";
    long long getRemoteLong(std::string_view key, long long DefaultValue);
    bool getRemoteValuebool(std::string_view key, bool DefaultValue);
    double getValueDouble(std::string_view key, double DefaultValue);
    std::string getValueString(std::string_view key, std::string_view DefaultValue);
    bool ShowRateUsDialog(int currentGameLevel);
    void openReviewDialogByGoogle() { flg_openGoogleReviewDialog = true; }
    void setUserReviewValue(int value);
    int getUserReviewValue() const;
    /// The flexible update: the store's information, then the update
    /// started, then completed; app-open ads are paused while it downloads.
    void startCheckingForAnUpdate();
    engine::Sequence CheckForUpdate();
    engine::Sequence StartFlexibleUpdate();
    engine::Sequence CompleteFlexibleUpdate();
    /// The store's update client was created; its information; the options.
    bool appUpdateManager = false;
    std::optional<sdk::AppUpdateInfo> appUpdateInfoResult;
    sdk::AppUpdateOptions appUpdateOptions;
    bool isInternetAvailable();
    void disableNoInternetDialog();
    static void _ShowAndroidToastMessage(std::string_view message);
    /// `e` may be absent; each line is logged only when given.
    void LogException(const std::exception* e, std::string_view msg = {});
    /// The layer's log line: "Corvanta: " + msg while logs are on; once
    /// they are off, one "Corvanta: All Logs are Disabled" and then silence.
    void log(std::string_view msg);
    /// The facade's log when there is a facade, else the engine log with the prefix.
    static void LayerLog(std::string_view msg);

    // --- Accessor pairs ----------------------------------------------------
    CORVANTA_ACCESSORS(bool, EnableLogs)
    CORVANTA_ACCESSORS(bool, DoubleBannerAds)
    CORVANTA_ACCESSORS(bool, EnableNoInternetCheck)
    CORVANTA_ACCESSORS(Placeholders, Placeholder_Banner)
    CORVANTA_ACCESSORS(Placeholders, Placeholder_BigBanner)
    CORVANTA_ACCESSORS(Placeholders, Placeholder_RVInter)
    CORVANTA_ACCESSORS(Placeholders, Placeholder_Inter)
    CORVANTA_ACCESSORS(Placeholders, Placeholder_RV)
    CORVANTA_ACCESSORS(Placeholders, Placeholder_OpenAd)
    CORVANTA_ACCESSORS(Placeholders, Placeholder_inAppPurchase)
    CORVANTA_ACCESSORS(bool, isBannerClicked)
    CORVANTA_ACCESSORS(bool, AdShowingAtTheMoment)
    CORVANTA_ACCESSORS(bool, EnableQualityControl)
    CORVANTA_ACCESSORS(std::string, currentActiveSceneName)
    CORVANTA_ACCESSORS(DateTime, lastAdShownTime)
    CORVANTA_ACCESSORS(int, adTimerInter)
    CORVANTA_ACCESSORS(bool, enableFirebaseLogs)
    CORVANTA_ACCESSORS(bool, AdsSDKInitialized)
    CORVANTA_ACCESSORS(int, UserReviewLevelNo)
    CORVANTA_ACCESSORS(bool, bannerCalledBeforeInit)
    CORVANTA_ACCESSORS(bool, bannerHideCallSent)
    CORVANTA_ACCESSORS(bool, bigBannerHideCallSent)
    CORVANTA_ACCESSORS(bool, bannerBeingShown)
    CORVANTA_ACCESSORS(bool, BigbannerBeingShown)
    CORVANTA_ACCESSORS(float, maxWaitToShowOpenAd)
    CORVANTA_ACCESSORS(bool, isTestModeEnabled)
    CORVANTA_ACCESSORS(bool, OpenAdCheck_BannerBeingShown)
    CORVANTA_ACCESSORS(bool, OpenAdCheck_BigBannerBeingShown)
    CORVANTA_ACCESSORS(bool, EnableForceUpdate)
    CORVANTA_ACCESSORS(bool, SDKInitCallSent)
    CORVANTA_ACCESSORS(int, SDKsessionNumber)
    CORVANTA_ACCESSORS(bool, EnableAdBreak)
    CORVANTA_ACCESSORS(int, AdBreakTimer)
    CORVANTA_ACCESSORS(bool, byPassCutomRateUsDialog)
    CORVANTA_ACCESSORS(bool, LogAFExtraEvents)
    CORVANTA_ACCESSORS(bool, LoadAdsCallNotSentAlready)
    CORVANTA_ACCESSORS(DateTime, SDKStartTime)

private:
    /// Refuses a show operation asked for before the gates are open.
    void RefuseBeforeInit();
    /// The direct start (no splash): what the splash's start-up does up to
    /// consent, then Firebase, and the gates opened.
    void OpenGatesForDirectStart();
    void initAdsSDKs();
    void ReadInternetCheck();
    engine::Sequence PrepareReviewForDirectStart();
    void StartConsent();
    void ConsentDone(bool canRequestAds);
    engine::Sequence MenuBackUp();
    void StartFirstAdLoads();
    void CarryOutAdsRemoval();
    void updateUserLevelLTVOnMainThread();
    void DrainRevenueReports();
    engine::Sequence ReenableOpenAdsAfterDelay();
    engine::Sequence AdBreakTimerLoop(bool runOnlyOnce);

    static inline engine::SingleInstance<Corvanta> instance_;
    struct PaidReport {
        double value = 0;
        std::string format;
    };
    engine::HandOffQueue<PaidReport> pendingRevenue_;
    /// Raised after each push, so a frame with nothing paid skips the queue's lock.
    std::atomic<bool> revenueWaiting_{false};
    ScopedOpenAdsPause updatePause_;
    engine::SequenceHandle reenableWait_;
    engine::SequenceHandle adBreakWait_;
    int sceneLoadedListener_ = -1;
    bool startedOnSplash_ = false;
    bool mainMenuReleased_ = false;
    bool firebaseStarted_ = false;
    bool consentDone_ = false;
    engine::CallHandle consentTimeout_;
};

#undef CORVANTA_ACCESSORS
