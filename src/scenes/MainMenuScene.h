/// @file MainMenuScene.h
/// The main-menu scene ("MainMenu", build index 1): the level, Play and a
/// loading screen.
#pragma once

namespace scenes {

void BuildMainMenuScene();

}  // namespace scenes
