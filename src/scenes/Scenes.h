/// @file Scenes.h
/// Registers the game's scenes with the scene manager.
#pragma once

#include "platform/engine/core/SceneManager.h"

/// Registers the bootstrap (build index 0) and "Game" (build index 2). Scenes
/// that later work adds (the main menu) register here too.
void RegisterGameScenes(engine::SceneManager& scenes);
