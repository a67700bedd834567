/// @file MainMenuScene.h
/// The main-menu scene ("MainMenu", build index 1): the menu page with its
/// top bar, monuments, power-up counts, Play and the bottom bar; the
/// settings, shop, remove-ads and treasure-box panels; the loading screen.
#pragma once

#include "platform/engine/core/GameObject.h"

class MainMenuController;

namespace scenes {

/// The menu as scene data hands it to the panels that join it. Each place
/// is an empty object, laid out and ordered where its contents belong.
struct MainMenuScreen {
    engine::GameObject* canvas = nullptr;
    MainMenuController* menu = nullptr;
    /// The menu page (everything under the panels).
    engine::GameObject* page = nullptr;
    /// The three monuments (`menu->countryMonuments`) stand here.
    engine::GameObject* monumentsPlace = nullptr;
    /// The button that opens the islands.
    engine::GameObject* islandButtonPlace = nullptr;
    /// The shop's contents, inside the shop panel's sliding inner panel.
    engine::GameObject* shopContent = nullptr;
    /// Pop-ups the menu opens by itself (daily offers). Each sits above
    /// every panel and carries a button whose name contains "Close", which
    /// the bot taps when the pop-up stands in its way.
    engine::GameObject* popUps = nullptr;
};

/// The parent object of the menu's own pop-ups.
inline constexpr const char* kMenuPopUpsName = "MenuPopUps";

void BuildMainMenuScene();

}  // namespace scenes
