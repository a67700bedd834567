/// @file FirebaseManager.h
/// The analytics enumerations, and the Firebase reporter as it stands before
/// the SDK is wired: every report is kept in memory, nothing leaves the game.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A plain object with one shared instance (it lives for the whole process).
class FirebaseManager {
public:
    enum class LevelStatus { LevelStart = 0, LevelFailed = 1, LevelComplete = 2, LevelSkip = 3 };
    enum class LevelType {
        Classic = 0,
        Boss = 1,
        Multiplayer = 2,
        Challenge = 3,
        MetaGame = 4,
        Puzzle = 5,
        Mode1 = 6,
        Mode2 = 7,
        Mode3 = 8,
    };
    enum class LevelFailReason {
        NotApplicable = 0,
        OutOfTime = 1,
        OutOfMoves = 2,
        Collided = 3,
        OutOfHealth = 4,
    };
    enum class AdFormats {
        Banner = 0,
        MedRect = 1,
        OpenAd = 2,
        Interestitial = 3,
        RewardedVideo = 4,
        RewardedInterestitial = 5,
    };
    enum class AdStatus { AdRequest = 0, AdClick = 1, AdPaid = 2, AdFailedToShow = 3 };

    /// One report as the dashboard would receive it; parameters in call order.
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;
    };

    static FirebaseManager& Instance();

    /// Firebase is not initialised before the services start-up exists.
    bool _FirebaseOkToUse = false;
    int currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";

    /// Logs "ProgressionEvent::…" and records the level report.
    void logLevelProgression(LevelStatus status, LevelType type, int number,
                             LevelFailReason reason);
    void logEvent(std::string_view eventName);
    void logEventWithStringValueParameter(std::string_view eventName,
                                          std::string_view parameterName,
                                          std::string_view parameterValue);

    /// Every report since the last Clear, oldest first.
    const std::vector<Event>& events() const { return events_; }
    void Clear();

private:
    std::vector<Event> events_;
};

std::string_view ToString(FirebaseManager::LevelStatus value);
std::string_view ToString(FirebaseManager::LevelType value);
std::string_view ToString(FirebaseManager::LevelFailReason value);
