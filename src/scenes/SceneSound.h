/// @file SceneSound.h
/// A scene's sound controller with its background music and the off-markers
/// of the switches that scene shows.
#pragma once

#include <string_view>

#include "platform/engine/core/GameObject.h"

class SoundController;

namespace scenes {

/// The tune every scene plays under its sounds.
inline constexpr std::string_view kBackgroundMusicClip = "BackgroundMusic";
inline constexpr float kBackgroundMusicVolume = 0.6f;

/// The off-markers (any may be null when the scene has no such switch).
struct SoundSwitchMarkers {
    engine::GameObject* vibrationOFF = nullptr;
    engine::GameObject* soundOFF = nullptr;
    engine::GameObject* musicOFF = nullptr;
};

/// Builds the scene's SoundController and its music source, which starts
/// silent and is unmuted at scene start only when "Music" is on.
SoundController* BuildSceneSound(const SoundSwitchMarkers& markers = {});

/// A red stroke across a switch's icon, shown while the switch is off.
engine::GameObject* BuildOffMarker(std::string_view name, engine::GameObject* button);

}  // namespace scenes
