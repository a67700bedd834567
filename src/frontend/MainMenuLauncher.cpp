/// @file MainMenuLauncher.cpp
#include "frontend/MainMenuLauncher.h"

#include <string>

#include "analytics/byteBrewConfig.h"
#include "economy/Preferences.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "services/Corvanta.h"

// Prepares the menu when its object starts, then hands over to gameplay. Start reads the saved
// level, whose zero-based number is shown plus one, and may press Play itself. Both routes meet in
// PlayButton, where playing_ lets only one scene load be scheduled.
void MainMenuLauncher::Start() {
    levelNumber = Preferences::Instance().CurrentLevel();
    if (levelText) levelText->text = "Level " + std::to_string(levelNumber + 1);
    if (Corvanta* services = Corvanta::Instance())
        services->initCorvanta(sdk::AdmobAdPosition::Bottom, sdk::MaxBannerPosition::BottomCenter,
                               false);
    const byteBrewConfig* remote = byteBrewConfig::Instance.get();
    // With no remote config live, the default of a fresh GeneralData decides.
    const bool direct = remote ? remote->GeneralData.Direct_GamePlay_On_Start
                               : GeneralData{}.Direct_GamePlay_On_Start;
    if (direct && levelNumber <= 0) PlayButton();
}

void MainMenuLauncher::PlayButton() {
    if (playing_) return;
    playing_ = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    Invoke([] { engine::Engine::Current().scenes().LoadSceneAsync(GameManager::kGameSceneName); },
           kPlayDelay, engine::TimeMode::Realtime);
}
