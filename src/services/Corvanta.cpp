/// @file Corvanta.cpp
#include "services/Corvanta.h"

#include "economy/Preferences.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

Corvanta* Corvanta::Instance() {
    return instance_.FindOrGet();
}

void Corvanta::Awake() {
    instance_.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::SurvivesLoads);
}

void Corvanta::log(std::string_view msg) {
    if (EnableLogs) {
        engine::Log::Info("Corvanta: " + std::string(msg));
    } else if (!disabledLogReported_) {
        disabledLogReported_ = true;
        engine::Log::Info("Corvanta: All Logs are Disabled");
    }
}

bool Corvanta::ShowInterestitial(Placeholders placeHolderName, std::function<void()>) {
    Placeholder_Inter = placeHolderName;
    log("Trying to show ad for " + std::string(PlaceholderName(placeHolderName)));
    adRequests_.push_back({"Inter", placeHolderName});
    return false;
}

void Corvanta::showRewardedVideoAds(Placeholders placeHolderName,
                                    std::function<void()> rewardedAdCompleted,
                                    std::function<void()>) {
    Placeholder_RV = placeHolderName;
    log("Trying to show ad for " + std::string(PlaceholderName(placeHolderName)));
    adRequests_.push_back({"RV", placeHolderName});
    switch (testRewarded_) {
        case TestRewardedAnswer::NotAvailable:
            log("Rewarded Videos are Not Available. Check your internet connection.");
            break;
        case TestRewardedAnswer::Completed:
            // Delivered like a network's close: from the frame loop, later.
            if (rewardedAdCompleted)
                Invoke(std::move(rewardedAdCompleted), testCloseAfter_, engine::TimeMode::Realtime);
            break;
        case TestRewardedAnswer::ClosedEarly:
            break;
    }
}

bool Corvanta::isRewardedVideoAvailable(Placeholders) {
    return testRewarded_ != TestRewardedAnswer::NotAvailable;
}

void Corvanta::TestScriptRewardedVideos(TestRewardedAnswer answer, double closeAfterSeconds) {
    testRewarded_ = answer;
    testCloseAfter_ = closeAfterSeconds;
}

bool Corvanta::ShowRateUsDialog(int currentGameLevel) {
    if (!EnableInAppReview) {
        log("Review System is Disabled.");
        return false;
    }
    log("Review System is Enabled. Starting Review Logic.");
    if (Preferences::Get(Preferences::kUserHasReviewed) != 0) {
        log("Cannot Show Review, Already done by User.");
        return false;
    }
    if (currentGameLevel == UserReviewLevelNo) {
        log("Level Matched.Trying to Show Rating Dialog");
        if (byPassCutomRateUsDialog) {
            ++storeReviewRequests_;
        } else if (RateUsDialog) {
            RateUsDialog->SetActive(true);
        }
        return true;
    }
    log("Level Not Matched.Rating Dialog will not be shown." + std::to_string(currentGameLevel) +
        "/" + std::to_string(UserReviewLevelNo));
    return false;
}

void Corvanta::logEvent(std::string_view eventName) {
    FirebaseManager::Instance().logEvent(eventName);
}

void Corvanta::logEventWithStringValueParameter(std::string_view eventName,
                                                std::string_view parameterName,
                                                std::string_view parameterValue) {
    FirebaseManager::Instance().logEventWithStringValueParameter(eventName, parameterName,
                                                                 parameterValue);
}

void Corvanta::logLevelProgression(FirebaseManager::LevelStatus levelStatus,
                                   FirebaseManager::LevelType levelType, int LevelNumber,
                                   FirebaseManager::LevelFailReason levelFailReason) {
    FirebaseManager::Instance().logLevelProgression(levelStatus, levelType, LevelNumber,
                                                    levelFailReason);
}

std::string_view Corvanta::PlaceholderName(Placeholders placement) {
    switch (placement) {
        case Placeholders::Default:
            return "Default";
        case Placeholders::Menu:
            return "Menu";
        case Placeholders::Selection:
            return "Selection";
        case Placeholders::Selection1:
            return "Selection1";
        case Placeholders::Selection2:
            return "Selection2";
        case Placeholders::LevelComplete:
            return "LevelComplete";
        case Placeholders::LevelFailed:
            return "LevelFailed";
        case Placeholders::GamePlay:
            return "GamePlay";
        case Placeholders::GamePlay1:
            return "GamePlay1";
        case Placeholders::AdBreak:
            return "AdBreak";
        case Placeholders::Revive:
            return "Revive";
        case Placeholders::Reward:
            return "Reward";
        case Placeholders::SkipLevel:
            return "SkipLevel";
        case Placeholders::Shop:
            return "Shop";
    }
    return "Default";
}
