/// @file AutoplayAdsTest.cpp
/// The bot and the test ads: it closes every interstitial once its close
/// button shows, and a run with ads plays exactly as one whose networks
/// never fill.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/AdScreen.h"
#include "scenes/Scenes.h"
#include "scenes/SplashScene.h"
#include "services/Corvanta.h"
#include "services/InterestitialsManager.h"

namespace {

struct AutoplayAdRun {
    std::string report;
    int interstitialsClosed = 0;
    bool adLeftOnScreen = false;
};

/// Three levels from a fresh store, as the executable starts them.
AutoplayAdRun PlayThreeLevels(bool fill) {
    engine::Log::SetConsole(false);
    engine::ScopedMemoryPrefs prefs;
    engine::ProcessState::ResetAll();
    engine::LogCapture log;
    AutoplayAdRun run;
    {
        engine::EngineOptions options;
        options.seed = 7;
        engine::Engine engine(options);
        if (!fill) sdk::MaxScripts().ScriptLoad("tilecairn-max-interstitial", false, 1.0);
        RegisterGameScenes(engine.scenes());
        EXPECT_TRUE(scenes::OpenFirstScene(engine.scenes(), GameManager::kGameSceneName));
        app::AutoplaySettings settings;
        settings.levels = 3;
        run.report = app::PlayLevels(engine, settings).Json();
        run.adLeftOnScreen = sdk::AdScreen::Current() != nullptr;
    }
    run.interstitialsClosed = log.Count(std::string(Corvanta::kLogPrefix) +
                                        std::string(InterestitialsManager::kMaxClosedLog));
    engine::ProcessState::ResetAll();
    return run;
}

TEST(AutoplayAdsTest, TheBotClosesEveryInterstitialAndPlaysAsIfNoneHadFilled) {
    const AutoplayAdRun withAds = PlayThreeLevels(true);
    const AutoplayAdRun without = PlayThreeLevels(false);
    EXPECT_GE(withAds.interstitialsClosed, 1) << "the level-end interstitial was shown and closed";
    EXPECT_FALSE(withAds.adLeftOnScreen);
    EXPECT_EQ(without.interstitialsClosed, 0);
    EXPECT_EQ(withAds.report, without.report) << "the ads changed the bot's game";
}

}  // namespace
