/// @file SplashScene.h
/// The first scene of a run: the splash with its count, and the services,
/// remote-values and analytics objects that outlive scene loads (the
/// services object sits switched off until the splash switches it on). A
/// run that opens another scene first (tests, --start-scene) makes the
/// persistent objects itself: the direct start.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/SceneManager.h"

namespace scenes {

/// The facade's `SplashSceneName`.
inline constexpr std::string_view kSplashSceneName = "Splash";
inline constexpr int kSplashSceneBuildIndex = 0;
inline constexpr std::string_view kPrivacyPolicyLink = "https://tilecairn.example/privacy";

/// Creates the services, analytics and remote-values objects that outlive
/// scene loads, unless an earlier scene made them, with the facade switched
/// on: a scene opened directly runs as it would after the splash.
void EnsurePersistentServices();

/// Builds the splash scene.
void BuildSplashScene();

/// Opens `first` before the first frame: the splash as a run starts, any
/// other scene directly (its persistent objects made first). False when
/// `first` is not registered.
bool OpenFirstScene(engine::SceneManager& scenes, std::string_view first);

}  // namespace scenes
