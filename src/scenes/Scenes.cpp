/// @file Scenes.cpp
#include "scenes/Scenes.h"

#include <string>

#include "scenes/GameScene.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
    if (!scenes.Has(scenes::kGameSceneName))
        scenes.Register(std::string(scenes::kGameSceneName), scenes::kGameSceneBuildIndex,
                        scenes::BuildGameScene);
}
