/// @file ByteBrewController.h
/// The game's own gameplay events (level start, end, fail, cleared stacks,
/// tutorial steps, islands), sent straight to ByteBrew, and the screen the
/// player is on.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/CurrentScreen.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/sdk/AnalyticsStandIns.h"

/// One per process: it survives scene loads, and a later copy removes its object.
class ByteBrewController : public engine::Component {
public:
    /// The live instance; reads null once its object is gone.
    static inline engine::SingleInstance<ByteBrewController> Instance;

    /// Tags the game's own lines in the analytics recorder.
    static constexpr std::string_view kOrigin = "gameplay";

    CurrentScreen CurrentOpenedScreen = CurrentScreen::PausePanel;
    int interstialAds = 0;
    int rewardedAds = 0;
    /// Game time at level start, seconds.
    float levelTime = 0;

    void Awake() override;
    /// Asks ByteBrew to initialise.
    void Start() override;
    /// Sends what waited for ByteBrew's initialisation.
    void Update() override;

    void LevelStartEvent();
    void ProgressionEventLevelStart();
    void LevelCompleteEvent();
    void ProgressionEventLevelEnd();
    void LevelFailTimeEvent();
    void ProgressionEventLevelFailedTime();
    void LevelFailSpaceEvent();
    void ProgressionEventLevelFailedSpace();
    void LevelPauseEvent();
    void LevelResumeEvent();
    void LogTotalAdsEvent();
    void LogStackComplete(int levelNo, int stackNo);
    void LogTutorialStepComplete(int StepNo);
    void LogIslandComplete(int islandNo);
    void ResetAds();
    /// A watched ad of ByteBrew kind `adTypes`: reward (1) or interstitial (0).
    void AdWatched(int adTypes);
    void changeCurrentScreenType(CurrentScreen current) { CurrentOpenedScreen = current; }
    CurrentScreen GetCurrentScreen() const { return CurrentOpenedScreen; }

    /// Seconds since level start to the nearest whole second, ties to even.
    std::string CompletionTime() const;

private:
    void Custom(std::string_view name, std::vector<std::pair<std::string, std::string>> params);
    void Progression(sdk::ByteBrew::ProgressionType type);
    static std::string Level();
};
