/// @file SplashTest.cpp
/// The splash's count, logo and switch-on on the real splash scene, and the
/// dots of a loading label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LoadingText.h"
#include "frontend/SplashSceneController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/StandIn.h"
#include "scenes/SplashScene.h"

namespace {

// Loads the splash scene into an engine of its own and steps game time by hand, comparing the
// label, the filler bar and the switched objects at chosen moments. SetUp registers the scene and
// Open loads it, so splash() can be used after Open. Time marks are in game seconds, which RunTo
// turns into the remaining distance to advance. The last test needs no scene and builds a single
// label with its own engine.
class SplashScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine_.scenes().Register(std::string(scenes::kSplashSceneName), 0,
                                  scenes::BuildSplashScene);
    }
    void Open() { ASSERT_TRUE(engine_.scenes().LoadSceneImmediate(scenes::kSplashSceneName)); }
    SplashSceneController& splash() {
        return *engine_.world().FindObjectOfType<SplashSceneController>();
    }
    /// Runs until `seconds` of game time have passed since the scene opened.
    void RunTo(double seconds) { engine_.Advance(seconds - engine_.time().time); }

    // Members are destroyed in reverse order, so the preferences and the log capture outlive the
    // engine that may still use them.
    engine::ScopedMemoryPrefs prefs_;
    engine::LogCapture log_;
    engine::Engine engine_;
};

TEST_F(SplashScene, CountsToOneHundredOverTwoSecondsWithTheLogoAtOne) {
    Open();
    SplashSceneController& s = splash();
    EXPECT_FALSE(s.LogoArea->activeSelf());
    engine_.StepFrames(1);  // the scene's first frame: the count starts
    EXPECT_EQ(s.loadingText->text, "0%");
    // Taken after the first frame, because the later marks are measured from the start of the
    // count, not from the scene's opening.
    const double start = engine_.time().time;
    int last = 0;
    while (engine_.time().time < 2 - 1e-9) {
        engine_.StepFrames(1);
        const std::string& text = s.loadingText->text;
        if (text == "100%") break;
        // stoi stops at the percent sign, so "37%" reads as 37.
        const int shown = std::stoi(text);
        EXPECT_GE(shown, last);
        EXPECT_LT(shown, 100) << "never 100 before the count ends";
        last = shown;
        // Frame times are sums of steps, so the one-second mark is matched within a tolerance. It
        // is halfway through the two-second count, hence 50% and a half-filled bar.
        if (std::abs(engine_.time().time - start - 1.0) < 1e-6) {
            EXPECT_EQ(text, "50%");
            EXPECT_NEAR(s.loadingFillerBar->fillAmount, 0.5f, 0.01f);
            EXPECT_TRUE(s.LogoArea->activeSelf());
        }
    }
    RunTo(start + 2.01);
    EXPECT_EQ(s.loadingText->text, "100%");
    EXPECT_EQ(s.loadingFillerBar->fillAmount, 1.0f);
    EXPECT_FALSE(s.Corvanta->activeSelf());
    EXPECT_FALSE(s.FirebaseRemoteValues->activeSelf());
    // 2.95 and 3.05 bracket the switch-on, one second after the count ends.
    RunTo(start + 2.95);
    EXPECT_FALSE(s.Corvanta->activeSelf());
    RunTo(start + 3.05);
    EXPECT_TRUE(s.Corvanta->activeSelf());
    EXPECT_TRUE(s.FirebaseRemoteValues->activeSelf());
}

TEST_F(SplashScene, PercentagesRoundHalvesToEven) {
    // 12.5 goes down to the even 12, where rounding halves up would give 13; 13.5 goes up to the
    // even 14.
    EXPECT_EQ(SplashSceneController::PercentLabel(0.125), "12%");
    EXPECT_EQ(SplashSceneController::PercentLabel(0.135), "14%");
    EXPECT_EQ(SplashSceneController::PercentLabel(0.5), "50%");
}

TEST_F(SplashScene, AMissingLogoOrRemoteValuesObjectIsSkipped) {
    Open();
    SplashSceneController& s = splash();
    // Both objects go before any frame runs, so the controller meets the gaps during its normal
    // sequence and must still reach the final switch-on.
    engine::Destroy(s.LogoArea.get());
    engine::Destroy(s.FirebaseRemoteValues.get());
    RunTo(3.05);
    EXPECT_TRUE(s.Corvanta->activeSelf());
    // The missing first letter lets the fragment match both "Error" and "error".
    EXPECT_FALSE(log_.ContainsFragment("rror"));
}

TEST_F(SplashScene, ThePrivacyButtonOpensTheBrowser) {
    Open();
    splash().PrivacyPolicyLinkButton();
    EXPECT_TRUE(log_.Contains("Browser: open " + std::string(scenes::kPrivacyPolicyLink)));
}

TEST(LoadingTextTest, CyclesThroughNoneToThreeDotsAndBack) {
    engine::Log::SetConsole(false);
    engine::Engine engine;
    engine::GameObject* label = engine::GameObject::Create("Label");
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Loading";
    auto* dots = label->AddComponent<LoadingText>();
    dots->loadingText = text;
    std::vector<std::string> seen;
    engine.StepFrames(1);
    seen.push_back(text->text);
    // The first frame has already added one dot, so four more intervals cover the whole cycle and
    // its restart.
    for (int i = 0; i < 4; ++i) {
        engine.Advance(dots->dotInterval);
        seen.push_back(text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading",
                                              "Loading."}));
}

}  // namespace
