/// @file Scenes.h
/// Registers the game's scenes with the scene manager.
#pragma once

#include "platform/engine/core/SceneManager.h"

/// Registers the splash (build index 0), "MainMenu" (1) and "Game" (2).
void RegisterGameScenes(engine::SceneManager& scenes);
