/// @file Corvanta.h
/// The services facade as the game sees it before the ad networks, Firebase
/// and the store services are wired: no ad is ever ready, the rating prompt
/// follows its level rule, and every request is remembered so the level flow
/// can be checked against what it asked for.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "services/AdPlaceholders.h"

class Corvanta : public engine::Component {
public:
    /// Named places where the game may show an ad (AdPlaceholders.h).
    using Placeholders = CorvantaPlaceholders;

    /// One show request, by format ("Inter", "RV") and placement.
    struct AdRequest {
        std::string format;
        Placeholders placement;
    };

    /// The live facade, or the first one among the loaded scene objects.
    static Corvanta* Instance();

    // Settings (from the ads configuration once it exists).
    bool EnableLogs = true;
    bool byPassCutomRateUsDialog = false;
    int UserReviewLevelNo = 3;
    /// The store review switch; off until the review service is configured.
    bool EnableInAppReview = false;
    engine::Ref<engine::GameObject> RateUsDialog;

    Placeholders Placeholder_Inter = Placeholders::Default;
    Placeholders Placeholder_RV = Placeholders::Default;

    void Awake() override;

    /// True when an interstitial was put on screen; none is ever loaded yet.
    bool ShowInterestitial(Placeholders placeHolderName,
                           std::function<void()> interAdClosed = nullptr);
    /// No rewarded video is loaded yet, so neither callback runs (unless a
    /// test scripted the answer).
    void showRewardedVideoAds(Placeholders placeHolderName,
                              std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);
    bool isRewardedVideoAvailable(Placeholders placeHolderName);

    /// The rating prompt for a won level: true when it showed something (the
    /// in-game dialog, or the store's own review flow when bypassing it).
    bool ShowRateUsDialog(int currentGameLevel);
    bool getbyPassCutomRateUsDialog() const { return byPassCutomRateUsDialog; }
    /// Times the store's own review flow was opened.
    int storeReviewRequests() const { return storeReviewRequests_; }

    void logEvent(std::string_view eventName);
    void logEventWithStringValueParameter(std::string_view eventName,
                                          std::string_view parameterName,
                                          std::string_view parameterValue);
    void logLevelProgression(FirebaseManager::LevelStatus levelStatus,
                             FirebaseManager::LevelType levelType, int LevelNumber,
                             FirebaseManager::LevelFailReason levelFailReason);
    /// The layer's log line: "Corvanta: " + msg while logs are on.
    void log(std::string_view msg);

    const std::vector<AdRequest>& adRequests() const { return adRequests_; }

    // --- Test hook: scripted rewarded videos -------------------------------
    // Stands in for the rewarded-ad managers until they exist; the services
    // work replaces it with its scripted ad stand-in.
    enum class TestRewardedAnswer {
        /// No video is ready (the default); no callback runs.
        NotAvailable,
        /// A video is ready and watched to the end: the completed callback
        /// runs once, `closeAfterSeconds` of real time after the show, and
        /// never on the frame of the show itself.
        Completed,
        /// A video is ready but closed before the reward: nothing runs.
        ClosedEarly,
    };
    /// How every later rewarded video at any placement answers.
    void TestScriptRewardedVideos(TestRewardedAnswer answer, double closeAfterSeconds = 0);

    static std::string_view PlaceholderName(Placeholders placement);

private:
    static inline engine::SingleInstance<Corvanta> instance_;
    std::vector<AdRequest> adRequests_;
    TestRewardedAnswer testRewarded_ = TestRewardedAnswer::NotAvailable;
    double testCloseAfter_ = 0;
    int storeReviewRequests_ = 0;
    bool disabledLogReported_ = false;
};
