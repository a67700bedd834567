/// @file ByteBrewController.cpp
#include "analytics/ByteBrewController.h"

#include <cmath>

#include "analytics/StaticVariableClass.h"
#include "level/GameManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/time/Time.h"

namespace {
constexpr std::string_view kEnvironment = "LVL";
constexpr std::string_view kProgressionEnvironment = "Levels";
using Params = std::vector<std::pair<std::string, std::string>>;
}  // namespace

std::string ByteBrewController::Record::Param(std::string_view key) const {
    for (const auto& [k, v] : parameters)
        if (k == key) return v;
    return {};
}

void ByteBrewController::Awake() {
    Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads);
}

std::string ByteBrewController::Level() {
    return GameManager::instance ? GameManager::instance->GetActiveLevelNoForAnalytics()
                                 : std::string("0");
}

std::string ByteBrewController::CompletionTime() const {
    // The default rounding mode takes halves to the even neighbour.
    const double seconds = std::nearbyint(engine::Time::time() - levelTime);
    return std::to_string(static_cast<long long>(seconds));
}

void ByteBrewController::Custom(std::string_view name, Params params) {
    records_.push_back({false, std::string(name), std::move(params)});
}

void ByteBrewController::Progression(ProgressionType type) {
    records_.push_back(
        {true,
         std::string(ToString(type)),
         {{"environment", std::string(kProgressionEnvironment)}, {"stage", Level()}}});
}

void ByteBrewController::LevelStartEvent() {
    Custom(StaticVariableClass::levelStartKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)}});
}

void ByteBrewController::ProgressionEventLevelStart() {
    Progression(ProgressionType::Started);
}

void ByteBrewController::LevelCompleteEvent() {
    Custom(StaticVariableClass::levelCompleteKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)},
            {std::string(StaticVariableClass::time), CompletionTime()}});
}

void ByteBrewController::ProgressionEventLevelEnd() {
    Progression(ProgressionType::Completed);
}

void ByteBrewController::LevelFailTimeEvent() {
    Custom(StaticVariableClass::levelFailTimeKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)},
            {std::string(StaticVariableClass::time), CompletionTime()}});
}

void ByteBrewController::ProgressionEventLevelFailedTime() {
    Progression(ProgressionType::FailedTime);
}

void ByteBrewController::LevelFailSpaceEvent() {
    Custom(StaticVariableClass::levelFailSpaceKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)},
            {std::string(StaticVariableClass::time), CompletionTime()}});
}

void ByteBrewController::ProgressionEventLevelFailedSpace() {
    Progression(ProgressionType::FailedSpace);
}

void ByteBrewController::LevelPauseEvent() {
    Custom(StaticVariableClass::levelPauseKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)}});
}

void ByteBrewController::LevelResumeEvent() {
    Custom(StaticVariableClass::levelResumeKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)}});
}

void ByteBrewController::LogTotalAdsEvent() {
    Custom(StaticVariableClass::level_ad,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {"total_ads", std::to_string(interstialAds + rewardedAds)},
            {"rewarded", std::to_string(rewardedAds)},
            {"interstitial", std::to_string(interstialAds)},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)}});
}

void ByteBrewController::LogStackComplete(int levelNo, int stackNo) {
    Custom("stack_complete",
           {{"level_no", std::to_string(levelNo)}, {"stack_no", std::to_string(stackNo)}});
}

void ByteBrewController::LogTutorialStepComplete(int StepNo) {
    Custom("TutorialStep_complete", {{"step_no", std::to_string(StepNo)}});
}

void ByteBrewController::LogIslandComplete(int islandNo) {
    Custom("Island_Complete", {{"island_no", std::to_string(islandNo)}});
}

void ByteBrewController::ResetAds() {
    interstialAds = 0;
    rewardedAds = 0;
}

std::vector<std::string> ByteBrewController::Names() const {
    std::vector<std::string> names;
    names.reserve(records_.size());
    for (const Record& r : records_) names.push_back(r.name);
    return names;
}

std::string_view ToString(ByteBrewController::ProgressionType type) {
    using P = ByteBrewController::ProgressionType;
    switch (type) {
        case P::Started:
            return "Started";
        case P::Completed:
            return "Completed";
        case P::FailedTime:
            return "FailedTime";
        case P::FailedSpace:
            return "FailedSpace";
    }
    return "Started";
}
