/// @file FirebaseManager.cpp
#include "analytics/FirebaseManager.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"

FirebaseManager& FirebaseManager::Instance() {
    static FirebaseManager instance;
    // Registered with the first use: a fresh run starts with no reports and
    // no level.
    static const bool registered =
        engine::ProcessState::Register("FirebaseManager", [] { instance = FirebaseManager{}; });
    (void)registered;
    return instance;
}

void FirebaseManager::logLevelProgression(LevelStatus status, LevelType type, int number,
                                          LevelFailReason reason) {
    engine::Log::Info("ProgressionEvent::" + std::string(ToString(status)) + ":" +
                      std::string(ToString(type)) + ":" + std::to_string(number) + ": " +
                      std::string(ToString(reason)));
    currentLevelNumber = number;
    currentLevelStatus = std::string(ToString(status));
    currentLevelType = std::string(ToString(type));
    events_.push_back({std::string(ToString(status)),
                       {{"LevelType", std::string(ToString(type))},
                        {"LevelNo", std::to_string(number)},
                        {"LevelFailReason", std::string(ToString(reason))}}});
}

void FirebaseManager::logEvent(std::string_view eventName) {
    events_.push_back({std::string(eventName), {}});
}

void FirebaseManager::logEventWithStringValueParameter(std::string_view eventName,
                                                       std::string_view parameterName,
                                                       std::string_view parameterValue) {
    events_.push_back(
        {std::string(eventName), {{std::string(parameterName), std::string(parameterValue)}}});
}

void FirebaseManager::Clear() {
    events_.clear();
    currentLevelNumber = -1;
    currentLevelType = "Default";
    currentLevelStatus = "Default";
}

std::string_view ToString(FirebaseManager::LevelStatus value) {
    using S = FirebaseManager::LevelStatus;
    switch (value) {
        case S::LevelStart:
            return "LevelStart";
        case S::LevelFailed:
            return "LevelFailed";
        case S::LevelComplete:
            return "LevelComplete";
        case S::LevelSkip:
            return "LevelSkip";
    }
    return "LevelStart";
}

std::string_view ToString(FirebaseManager::LevelType value) {
    using T = FirebaseManager::LevelType;
    switch (value) {
        case T::Classic:
            return "Classic";
        case T::Boss:
            return "Boss";
        case T::Multiplayer:
            return "Multiplayer";
        case T::Challenge:
            return "Challenge";
        case T::MetaGame:
            return "MetaGame";
        case T::Puzzle:
            return "Puzzle";
        case T::Mode1:
            return "Mode1";
        case T::Mode2:
            return "Mode2";
        case T::Mode3:
            return "Mode3";
    }
    return "Classic";
}

std::string_view ToString(FirebaseManager::LevelFailReason value) {
    using R = FirebaseManager::LevelFailReason;
    switch (value) {
        case R::NotApplicable:
            return "NotApplicable";
        case R::OutOfTime:
            return "OutOfTime";
        case R::OutOfMoves:
            return "OutOfMoves";
        case R::Collided:
            return "Collided";
        case R::OutOfHealth:
            return "OutOfHealth";
    }
    return "NotApplicable";
}
