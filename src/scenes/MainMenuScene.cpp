/// @file MainMenuScene.cpp
#include "scenes/MainMenuScene.h"

#include "frontend/LoadingText.h"
#include "frontend/MainMenuLauncher.h"
#include "platform/engine/ui/Canvas.h"
#include "scenes/DailyBonusPanel.h"
#include "scenes/SpinWheelPanel.h"
#include "scenes/SplashScene.h"
#include "scenes/UiBuild.h"

namespace scenes {

using engine::Color;
using engine::GameObject;

void BuildMainMenuScene() {
    EnsurePersistentServices();  // a direct start runs as after the splash
    GameObject* canvas = GameObject::Create("MainMenu Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* page = FullScreen("MainMenuBackground", canvas);
    AddImage(*page, Color{0.12f, 0.2f, 0.35f, 1});
    Label("MainMenuTitle", page, {0, 520}, {900, 160}, "Tilecairn", 110, Color::white(), true);
    engine::Text* level =
        Label("MainMenuLevelText", page, {0, 120}, {700, 110}, "Level 1", 72, Color::white(), true);
    engine::Button* play = MakeButton("PlayButton", page, {0, -300}, {520, 170},
                                      Color{0.25f, 0.72f, 0.35f, 1}, "", "Play", 72);

    BuildSpinWheelPanel(canvas, page);
    BuildDailyBonusPanel(canvas, page);

    GameObject* loading = FullScreen("LoadingScreen", canvas);
    AddImage(*loading, {0.07f, 0.08f, 0.14f, 1});
    engine::Text* label =
        Label("LoadingText", loading, {0, 0}, {600, 100}, "Loading", 60, Color::white(), true);
    loading->AddComponent<LoadingText>()->loadingText = label;
    loading->SetActive(false);

    auto* menu = GameObject::Create("MainMenuLauncher")->AddComponent<MainMenuLauncher>();
    menu->levelText = level;
    menu->loadingScreen = loading;
    play->onClick.AddListener([m = engine::Ref<MainMenuLauncher>(menu)] {
        if (m) m->PlayButton();
    });
}

}  // namespace scenes
