/// @file BootstrapScene.h
/// The first scene of every run: it makes the objects that outlive scene
/// loads, then opens the scene the run asked for. (It grows into the splash
/// scene once that exists.)
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/SceneManager.h"

namespace scenes {

inline constexpr std::string_view kBootstrapSceneName = "Bootstrap";
inline constexpr int kBootstrapSceneBuildIndex = 0;

/// Creates the services, analytics and remote-values objects that outlive
/// scene loads, unless an earlier scene made them. A scene opened directly
/// (tests, a developer's start scene) calls it too, so it runs as it would
/// after the bootstrap.
void EnsurePersistentServices();

/// Builds the bootstrap scene: the persistent objects, then a load of the
/// scene named by SetBootstrapTarget.
void BuildBootstrapScene();

/// The scene the bootstrap opens once it has run.
void SetBootstrapTarget(std::string_view first);

/// Opens the bootstrap and then `first`, both before the first frame, so the
/// run's first frame already belongs to `first`. False when either scene is
/// not registered.
bool StartFromBootstrap(engine::SceneManager& scenes, std::string_view first);

}  // namespace scenes
