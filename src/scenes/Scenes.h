/// @file Scenes.h
/// Registers the game's scenes with the scene manager.
#pragma once

#include "platform/engine/core/SceneManager.h"

/// Registers "Game" (build index 2). Scenes that later work adds (the splash
/// and the main menu) register here too.
void RegisterGameScenes(engine::SceneManager& scenes);
