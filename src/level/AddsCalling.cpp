/// @file AddsCalling.cpp
#include "level/AddsCalling.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "services/Corvanta.h"

// Passes gameplay log calls on to the Corvanta services object, which is looked up afresh on each
// call. While there is none, the call is dropped: nothing is queued for later. Awake claims the
// shared slot that Instance() reads and asks for a lifetime beyond scene loads.
AddsCalling* AddsCalling::Instance() {
    return instance.FindOrGet();
}

void AddsCalling::Awake() {
    // LeftAlone and SurvivesLoads go together: the first component outlives its scene, so
    // reloading that scene can bring a second one.
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::SurvivesLoads);
}

void AddsCalling::Log(std::string_view msg) {
    if (Corvanta* services = Corvanta::Instance()) services->log(msg);
}

void AddsCalling::ParameterizedLog(std::string_view EventName, std::string_view ParameterName,
                                   std::string_view ParameterValue) {
    if (Corvanta* services = Corvanta::Instance())
        services->logEventWithStringValueParameter(EventName, ParameterName, ParameterValue);
}

void AddsCalling::LogLevelProgression(FirebaseManager::LevelStatus status,
                                      FirebaseManager::LevelType levelType, int levelNumber,
                                      FirebaseManager::LevelFailReason levelFailReason) {
    if (Corvanta* services = Corvanta::Instance())
        services->logLevelProgression(status, levelType, levelNumber, levelFailReason);
}
