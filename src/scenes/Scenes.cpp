/// @file Scenes.cpp
#include "scenes/Scenes.h"

#include <string>

#include "level/GameManager.h"
#include "scenes/BootstrapScene.h"
#include "scenes/GameScene.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
    if (!scenes.Has(scenes::kBootstrapSceneName))
        scenes.Register(std::string(scenes::kBootstrapSceneName), scenes::kBootstrapSceneBuildIndex,
                        scenes::BuildBootstrapScene);
    if (!scenes.Has(GameManager::kGameSceneName))
        scenes.Register(std::string(GameManager::kGameSceneName), GameManager::kGameSceneBuildIndex,
                        scenes::BuildGameScene);
}
