/// @file ByteBrewController.h
/// The game's own gameplay events (level start, end, fail, cleared stacks,
/// tutorial steps) and the screen the player is on. Until the analytics SDK
/// is wired the events are kept in memory in the order they were sent.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/CurrentScreen.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"

/// One per process: it survives scene loads, and a later copy removes its object.
class ByteBrewController : public engine::Component {
public:
    /// The live instance; reads null once its object is gone.
    static inline engine::SingleInstance<ByteBrewController> Instance;

    /// ByteBrew's progression kinds.
    enum class ProgressionType { Started = 0, Completed = 1, FailedTime = 2, FailedSpace = 3 };

    /// One event as it was sent: a custom event with text parameters, or a
    /// progression event (name = its kind, parameters environment and stage).
    struct Record {
        bool progression = false;
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;
        /// The value of parameter `key`, or empty.
        std::string Param(std::string_view key) const;
    };

    CurrentScreen CurrentOpenedScreen = CurrentScreen::PausePanel;
    int interstialAds = 0;
    int rewardedAds = 0;
    /// Game time at level start, seconds.
    float levelTime = 0;

    void Awake() override;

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
    void changeCurrentScreenType(CurrentScreen current) { CurrentOpenedScreen = current; }
    CurrentScreen GetCurrentScreen() const { return CurrentOpenedScreen; }

    /// Seconds since level start to the nearest whole second, ties to even.
    std::string CompletionTime() const;

    const std::vector<Record>& records() const { return records_; }
    /// Names of the events sent, in order (progression events by their kind).
    std::vector<std::string> Names() const;
    void ClearRecords() { records_.clear(); }

private:
    void Custom(std::string_view name, std::vector<std::pair<std::string, std::string>> params);
    void Progression(ProgressionType type);
    static std::string Level();

    std::vector<Record> records_;
};

std::string_view ToString(ByteBrewController::ProgressionType type);
