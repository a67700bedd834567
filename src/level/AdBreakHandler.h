/// @file AdBreakHandler.h
/// Ad breaks: interstitials that interrupt a level while the player plays.
/// The remote ad strategy decides at scene start whether this level has
/// breaks and how far apart they are; a loop then polls every `delay`
/// seconds of game time, and a due break is announced by a countdown card
/// for `timerDuration` real seconds before the interstitial at `GamePlay`.
/// Every `NoOfAdsBreak`-th break offers a remove-ads dialog instead. A
/// break whose level ended meanwhile, whose ad is refused or whose dialog
/// closes goes back to waiting; once ads are removed there are no more.
#pragma once

#include <functional>
#include <string_view>

#include "analytics/AdsStrategy.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/Text.h"

class AdBreakHandler : public engine::Component {
public:
    // Log lines of the loop, kept here so tests can name them.
    static constexpr std::string_view kLoopStarted = "AdBreak: loop started";
    static constexpr std::string_view kNoAdBreaks = "AdBreak: no ad breaks on this level";
    static constexpr std::string_view kLastAdShownTime = "Last Ad Shown Time : ";
    static constexpr std::string_view kTime = "Time : ";
    static constexpr std::string_view kIsLevelFailed = "Is Level Failed : ";
    static constexpr std::string_view kIsLevelComplete = "Is Level Complete : ";
    static constexpr std::string_view kIsLevelPaused = "Is Level Paused : ";
    static constexpr std::string_view kBelowStartLevel =
        "AdBreak: unlocked level below the ad-break start level; no ad breaks in this scene";
    static constexpr std::string_view kLevelLeftPlay =
        "AdBreak: the level is no longer in play; no ad this time";
    static constexpr std::string_view kNoAdReady = "AdBreak: no interstitial ready; waiting again";
    static constexpr std::string_view kAdRefused = "AdBreak: interstitial refused; waiting again";
    static constexpr std::string_view kDialogShown = "AdBreak: remove-ads offer shown";
    static constexpr std::string_view kAdsRemovedEnd = "AdBreak: ads removed; no more ad breaks";
    /// The placement name the remove-ads purchase of the dialog reports.
    static constexpr std::string_view kPurchasePlace = "AdsBreak";
    /// Seconds the countdown card takes to grow in.
    static constexpr float kPanelGrowSeconds = 0.2f;
    /// `elapsedTime` stops counting here.
    static constexpr float kElapsedCap = 10000;

    // --- Scene data -----------------------------------------------------------
    float delay = 25;
    engine::Ref<engine::GameObject> adBreakPanel;
    engine::Ref<engine::GameObject> adBreakPanel_With_Inapps;
    float timerDuration = 5;
    float currentTimer = 0;
    engine::Ref<engine::Text> countdownText;

    // --- State ------------------------------------------------------------------
    float elapsedTime = 0;
    engine::SequenceHandle AdbreakCo;
    AdsStrategy adsStrategy;
    int AdBreakTimeGap = 10;
    /// Ad breaks announced in this process, across scenes.
    static inline engine::ProcessWide<int> No_of_Ads_Break{0};
    bool once = true;

    /// Scene data: starts the dialog's remove-ads purchase through the
    /// in-level shop (false when there is none to buy from), and tells
    /// whether it is still between the store's sheet and its result.
    std::function<bool(std::string_view place)> startNoAdsPurchase;
    std::function<bool()> noAdsPurchaseInProgress;

    /// The level's handler while its scene is loaded (the bot looks at its dialog).
    static inline engine::SingleInstance<AdBreakHandler> current;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::Sequence AdBreakLoop();
    void ShowAdBreak();
    engine::Sequence StartCountdown();
    void UpdateTimerText();
    engine::Sequence CountUpForDuration();
    /// The dialog's "I like ads".
    void i_Like_Ads_btn_Pressed();
    /// The dialog's "Remove ads".
    void i_Dont_Like_Ads();
    /// The dialog's close control.
    void CloseAdBreakDialog();
    /// Closed callback of the break's interstitial.
    void Rewards();
    void RestartAdBreak();
    void PerformTasksOnTimerCompletion() {}

    bool loopRunning() const { return static_cast<bool>(AdbreakCo); }

private:
    bool BreakIsDue();
    bool LevelInPlay() const;
    void LogDiagnostics() const;
    void CountdownEnded();
    /// The interstitial at GamePlay, or a new wait when none is shown.
    void ShowBreakAd();
    void HideDialog();
    /// Waits for the dialog's purchase to end, however it went.
    engine::Sequence WaitForPurchase();
    void PurchaseEnded();
    engine::SequenceHandle countdown_;
    engine::SequenceHandle purchase_;
};
