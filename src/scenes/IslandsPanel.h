/// @file IslandsPanel.h
/// The island screen of the main menu as data: the islands of
/// IslandDesigns.h modelled in a world of their own under the menu, their
/// camera drawing into the screen's picture, the three mode overlays, the
/// fill button and the menu's button that opens the screen.
#pragma once

#include "platform/engine/core/GameObject.h"
#include "scenes/MainMenuScene.h"

class IslandScreen;
class IslandSystemManager;

namespace scenes {

/// The layer of the island world: only the island camera draws it.
inline constexpr int kIslandLayer = 25;

struct IslandsPanel {
    engine::GameObject* panel = nullptr;
    engine::GameObject* openButton = nullptr;
    IslandSystemManager* manager = nullptr;
    IslandScreen* screen = nullptr;
};

/// Builds the screen (hidden) among the menu's pop-ups, above every panel,
/// and the button that opens it in the menu's island-button place.
IslandsPanel BuildIslandsPanel(MainMenuScreen& screen);

}  // namespace scenes
