/// @file ByteBrewController.cpp
#include "analytics/ByteBrewController.h"

#include <cmath>

#include "analytics/PendingReports.h"
#include "analytics/StaticVariableClass.h"
#include "level/GameManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/time/Time.h"
#include "platform/sdk/AnalyticsStandIns.h"

namespace {
// Turns level, advert, tutorial and island moments into ByteBrew events. The event methods gather
// their values and pass them to Custom or Progression, which wrap the SDK call in a closure for
// SendToByteBrew, while Update calls FlushByteBrew every frame. Values are captured when the event
// is reported, so a closure that runs later still describes that moment. The advert counters build
// up through AdWatched until ResetAds clears them.
constexpr std::string_view kEnvironment = "LVL";
// Progression events carry this name, while the custom events that send an environment use
// kEnvironment.
constexpr std::string_view kProgressionEnvironment = "Levels";
using Params = std::vector<std::pair<std::string, std::string>>;
}  // namespace

void ByteBrewController::Awake() {
    Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads);
}

void ByteBrewController::Start() {
    // Only the copy that holds Instance initialises the SDK, so a duplicate that reaches Start
    // does not do it again.
    if (Instance.get() == this) sdk::ByteBrew::InitializeByteBrew();
}

void ByteBrewController::Update() {
    FlushByteBrew();
}

// Falls back to "0" when there is no GameManager, so an event sent outside a level still has a
// level value.
std::string ByteBrewController::Level() {
    return GameManager::instance ? GameManager::instance->GetActiveLevelNoForAnalytics()
                                 : std::string("0");
}

std::string ByteBrewController::CompletionTime() const {
    // The default rounding mode takes halves to the even neighbour.
    const double seconds = std::nearbyint(engine::Time::time() - levelTime);
    // The cast makes to_string print a whole number, without the six decimals it gives a double.
    return std::to_string(static_cast<long long>(seconds));
}

// The name is copied into a string because the view's text may be gone by the time the closure
// runs.
void ByteBrewController::Custom(std::string_view name, Params params) {
    SendToByteBrew([name = std::string(name), params = std::move(params)] {
        // Set inside the closure so that the origin is in force during the SDK call itself,
        // whenever that happens.
        sdk::AnalyticsLog::ScopedOrigin origin(kOrigin);
        sdk::ByteBrew::NewCustomEvent(name, params);
    });
}

void ByteBrewController::Progression(sdk::ByteBrew::ProgressionType type) {
    // Level() is evaluated here, not inside the closure, so moving to another level before it runs
    // does not change the stage.
    SendToByteBrew([type, stage = Level()] {
        sdk::AnalyticsLog::ScopedOrigin origin(kOrigin);
        sdk::ByteBrew::NewProgressionEvent(type, kProgressionEnvironment, stage);
    });
}

void ByteBrewController::LevelStartEvent() {
    Custom(StaticVariableClass::levelStartKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)}});
}

void ByteBrewController::ProgressionEventLevelStart() {
    Progression(sdk::ByteBrew::ProgressionType::Started);
}

// Reads the level and elapsed time at once, so call it before levelTime or the active level
// changes for the next round.
void ByteBrewController::LevelCompleteEvent() {
    Custom(StaticVariableClass::levelCompleteKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)},
            {std::string(StaticVariableClass::time), CompletionTime()}});
}

void ByteBrewController::ProgressionEventLevelEnd() {
    Progression(sdk::ByteBrew::ProgressionType::Completed);
}

void ByteBrewController::LevelFailTimeEvent() {
    Custom(StaticVariableClass::levelFailTimeKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)},
            {std::string(StaticVariableClass::time), CompletionTime()}});
}

void ByteBrewController::ProgressionEventLevelFailedTime() {
    Progression(sdk::ByteBrew::ProgressionType::FailedTime);
}

void ByteBrewController::LevelFailSpaceEvent() {
    Custom(StaticVariableClass::levelFailSpaceKey,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)},
            {std::string(StaticVariableClass::time), CompletionTime()}});
}

void ByteBrewController::ProgressionEventLevelFailedSpace() {
    Progression(sdk::ByteBrew::ProgressionType::FailedSpace);
}

// Neither this nor LevelResumeEvent adjusts levelTime, so CompletionTime includes whatever
// Time::time() advances during a pause.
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

// Two interstitials and three rewarded adverts give a total_ads of 5. The counters are left as
// they are, so ResetAds must come after this call, not before.
void ByteBrewController::LogTotalAdsEvent() {
    Custom(StaticVariableClass::level_ad,
           {{std::string(StaticVariableClass::level_Id), Level()},
            {"total_ads", std::to_string(interstialAds + rewardedAds)},
            {"rewarded", std::to_string(rewardedAds)},
            {"interstitial", std::to_string(interstialAds)},
            {std::string(StaticVariableClass::environmentKey), std::string(kEnvironment)}});
}

// Uses the level number the caller passes, not Level(), and sends no environment.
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

// Takes the numeric value of sdk::ByteBrew::AdType. Types other than Reward and Interstitial are
// ignored, so they do not show in total_ads either.
void ByteBrewController::AdWatched(int adTypes) {
    if (adTypes == static_cast<int>(sdk::ByteBrew::AdType::Reward))
        ++rewardedAds;
    else if (adTypes == static_cast<int>(sdk::ByteBrew::AdType::Interstitial))
        ++interstialAds;
}
