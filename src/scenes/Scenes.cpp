/// @file Scenes.cpp
#include "scenes/Scenes.h"

#include <string>

#include "frontend/MainMenuController.h"
#include "level/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

// Registers the splash, main menu and game scenes, each with its name, build index and builder
// function. Has is asked first, so a repeated call leaves scenes already registered under these
// names as they are. The builders are handed over here, not run.
void RegisterGameScenes(engine::SceneManager& scenes) {
    if (!scenes.Has(scenes::kSplashSceneName))
        scenes.Register(std::string(scenes::kSplashSceneName), scenes::kSplashSceneBuildIndex,
                        scenes::BuildSplashScene);
    if (!scenes.Has(MainMenuController::kMainMenuSceneName))
        scenes.Register(std::string(MainMenuController::kMainMenuSceneName),
                        MainMenuController::kMainMenuSceneBuildIndex, scenes::BuildMainMenuScene);
    if (!scenes.Has(GameManager::kGameSceneName))
        scenes.Register(std::string(GameManager::kGameSceneName), GameManager::kGameSceneBuildIndex,
                        scenes::BuildGameScene);
}
