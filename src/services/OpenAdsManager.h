/// @file OpenAdsManager.h
/// What the two app-open managers share: the flags their callbacks raise and
/// the per-frame step that carries them out (SDK start-up, first loads of
/// every format, the launch rule and its waits, the release of the main
/// menu), showing with the backdrop, the close and the resume rule. Each
/// network's manager (AdmobOpenAds, MaxOpenAds) adds how it starts the two
/// SDKs and how it loads, checks and shows its unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/time/Clock.h"
#include "platform/sdk/AdNetwork.h"

class Corvanta;

class OpenAdsManager : public engine::Component {
public:
    using DateTime = engine::Clock::TimePoint;

    // Log lines both managers print.
    static constexpr std::string_view kNotWaitingLog =
        "Not waiting for OpenAds, Directly Loading Menu.";
    static constexpr std::string_view kDisabledLog = "Open Ads are disabled. Cannot Show.";
    static constexpr std::string_view kRemovedOrSessionLog =
        "Either Ads Are Removed or Session No not matched for OpenAds.";
    static constexpr std::string_view kLoadSentLog = "Call sent to load OpenAds.";
    static constexpr std::string_view kAdsRemovedReturningLog = "Ads are removed. Returning.";
    static constexpr std::string_view kNotAvailableLog = "Open Ad is not Available at the moment.";
    static constexpr std::string_view kShowStartedLog = "Open Ad Show call Started.";
    static constexpr std::string_view kAlreadyShowingLog =
        "Open Ad Not Available, Already Showing. Returning.";
    static constexpr std::string_view kShowingOnStateChangedLog =
        "Showing OpenAd on State Changed.";
    static constexpr std::string_view kCannotShowOnStateChangedLog =
        "Cannot Show Open Ads on State Changed.";
    static constexpr std::string_view kNoConsentLog =
        "Ads may not be requested without consent; the ad SDKs stay off.";
    static constexpr std::string_view kSDKStartTimeEvent = "SDKStartTime";
    /// An ad older than this is not shown; a new one is loaded instead.
    static constexpr double kValidHours = 4;
    /// Seconds after the last full-screen ad before a resume ad may show.
    static constexpr double kResumeGapSeconds = 30;
    /// The menu's release when no launch ad is awaited.
    static constexpr double kDelayedMenuSeconds = 5;
    /// Real seconds between the show call and the ad (the backdrop's moment).
    static constexpr double kShowDelay = 0.2;

    bool isShowingOpenAd = false;
    bool OpenAdDismissed = false;
    DateTime loadTime{};
    bool openAdIsShownOnceOnStart = false;
    bool CallFromFirebase_StartOpenAdFuntionality = false;
    bool AdmobSDKInnit = false;
    bool MaxSDKInitted = false;
    bool shouldSetMainMenu = false;
    bool flg_LoadOpenAd = false;
    bool flg_showOpenAd = false;
    bool flg_temp = false;
    /// End the launch wait on the next frame.
    bool flg_endWait = false;

    void Awake() override;
    void Update() override;

    void LoadOpenAds();
    void showOpenAds();
    void showOpenAdInternal();
    /// Loaded, and loaded less than 4 hours ago on the services clock.
    bool IsOpenAdAvailable();
    bool shouldShowOpenAdOnAppStateChanged();
    void checkForOpenAdsOnStateChanged(bool focus);
    /// Starts the SDKs waiting for a launch ad.
    virtual void InternalOpeanAdOnStartup() = 0;
    engine::Sequence MaxWaitToSwitchScenes();
    engine::Sequence DelayedLoadMenu();
    void delayLoadCall() { flg_LoadOpenAd = true; }
    void log(std::string_view msg);

    /// The network that serves this manager's app-open unit.
    virtual sdk::AdNetworkKind network() const = 0;

    /// One ad report meant for a network's analytics (request, click, paid);
    /// kept here until the analytics reporting takes them.
    struct AdReport {
        sdk::AdNetworkKind network;
        std::string format;  ///< "Interestitial", "RewardedVideo", "OpenAd", ...
        std::string status;  ///< "AdRequest", "AdClick", "AdPaid"
        double value = 0;
    };
    const std::vector<AdReport>& adReports() const { return adReports_; }

protected:
    virtual void StartSDKsWithoutLaunchAd() = 0;
    /// This network's step 1 / step 2 of the per-frame work (first loads).
    virtual void AdmobReady() = 0;
    virtual void MaxReady() = 0;
    virtual const std::string& unitId() const = 0;
    virtual bool adHeld() const = 0;
    virtual void forgetAd() {}
    virtual void LoadAnswered(const sdk::Outcome& outcome) = 0;
    virtual void ReportShowRequest() {}
    virtual std::string_view notReadyLog() const = 0;
    /// The close: AdMob ends the launch wait, MAX does not.
    virtual bool closeEndsLaunchWait() const = 0;
    virtual void LogLastAdShownMove(bool launchAd) { (void)launchAd; }
    /// The paid event of the ad on screen, from the manager's own network.
    virtual void AdmobPaid(const sdk::AdValue&) {}
    virtual void MaxPaid(const sdk::MaxAdInfo&) {}

    /// The game is still on the splash and the launch wait has not ended.
    bool onSplash() const;
    /// The shared part of a successful load (loadTime, the splash rule).
    void Loaded();
    /// The shared part of a failed load (log, the splash rule).
    void LoadFailed(const sdk::Outcome& outcome);
    /// SDK ready with a launch ad awaited: the launch decisions of step 2.
    void LaunchDecisions(bool& loadFlag);
    /// Privacy settings for the MAX initialisation, the same in every path.
    sdk::AdNetworkPrivacy MaxPrivacy() const;
    sdk::AdNetworkPrivacy AdmobPrivacy() const;
    void InitMax(std::function<void()> ready);
    void InitAdmob(std::function<void()> ready, std::string_view readyLog);
    /// Registers the events of the ad on screen and shows it.
    void ShowUnit();
    void Opened();
    void Closed();
    void FailedToPresent(const sdk::Outcome& outcome);
    void RestoreBanners();
    static Corvanta& facade();

    void Report(sdk::AdNetworkKind on, std::string format, std::string status, double value = 0) {
        adReports_.push_back({on, std::move(format), std::move(status), value});
    }

    engine::SequenceHandle maxWait_;
    std::vector<AdReport> adReports_;
    bool launchWaitOver_ = false;
};
