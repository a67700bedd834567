/// @file MainMenuLauncher.h
/// The main menu as it stands before its shop, panels and islands: it opens
/// the services layer's gates, shows the player's level, and plays — at
/// once for a first-time player when the remote switch says so, otherwise
/// on the Play button — by loading the gameplay scene 1 s after the tap.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Text.h"

class MainMenuLauncher : public engine::Component {
public:
    static constexpr std::string_view kMainMenuSceneName = "MainMenu";
    static constexpr int kMainMenuSceneBuildIndex = 1;
    /// Real seconds between the tap and the gameplay scene's load.
    static constexpr double kPlayDelay = 1;

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> loadingScreen;
    int levelNumber = 0;

    void Start() override;
    /// Shows the loading screen and loads "Game" 1 s of real time later (once).
    void PlayButton();

private:
    bool playing_ = false;
};
