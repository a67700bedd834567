/// @file RVManager.h
/// Rewarded videos at a placement: enabled for the placement and loaded on
/// its network. The networks come with the ad formats; until then no video
/// is loaded, unless a test scripts how the next videos answer.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "services/AdRequest.h"
#include "services/Corvanta.h"
#include "services/ServiceInstance.h"

class RVManager : public ServiceComponent<RVManager> {
public:
    static constexpr std::string_view kNotInitializedLog =
        "SDK is not Initialized. Make sure you have called init function.";
    static constexpr std::string_view kNullEntryLog = "RV Json Object is Null. Check JSON";
    static constexpr std::string_view kDisabledLog = "RV are Disabled from Json for Placeholder: ";

    bool rewardedVideoAdisCompleted = false;
    bool rewardedVideoAdClosed = false;
    int retryAttempt = 0;

    /// At the facade's `Placeholder_RV`: true when a video was put on screen.
    /// `rewardedAdCompleted` runs after it closes, only if the reward was
    /// earned; `rewardedFailedCallback` at once when no video is ready.
    bool showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);
    /// Enabled at the placement and loaded; asks for a load when not.
    bool isRewardedVideoAdAvailable(CorvantaPlaceholders placeholer);
    void loadRewardedVideoAds();

    const std::vector<AdRequest>& adRequests() const { return adRequests_; }

    // --- Test hook: scripted rewarded videos -------------------------------
    // Stands in for the ad networks' rewarded units until they exist.
    enum class TestRewardedAnswer {
        /// No video is ready (the default).
        NotAvailable,
        /// A video is ready and watched to the end: it closes
        /// `closeAfterSeconds` of real time after the show (never on the
        /// frame of the show) and the completed callback runs.
        Completed,
        /// A video is ready but closed before the reward: nothing runs.
        ClosedEarly,
    };
    /// How every later rewarded video at any placement answers.
    void TestScriptRewardedVideos(TestRewardedAnswer answer, double closeAfterSeconds = 0);

private:
    bool VideoReady() const { return testRewarded_ != TestRewardedAnswer::NotAvailable; }
    /// The network's close event for the video on screen.
    void Closed(bool rewarded);

    std::vector<AdRequest> adRequests_;
    TestRewardedAnswer testRewarded_ = TestRewardedAnswer::NotAvailable;
    double testCloseAfter_ = 0;
    std::function<void()> completed_;
    Corvanta::ScopedOpenAdsPause pause_;
};
