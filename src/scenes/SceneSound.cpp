/// @file SceneSound.cpp
#include "scenes/SceneSound.h"

#include <string>

#include "frontend/AudioSource.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Transform.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {
constexpr engine::Color kOffRed{0.92f, 0.22f, 0.22f, 1};
constexpr float kOffStrokeAngle = 45;
}  // namespace

SoundController* BuildSceneSound(const SoundSwitchMarkers& markers) {
    engine::GameObject* object = engine::GameObject::Create("SoundController");
    auto* sound = object->AddComponent<SoundController>();
    sound->vibrationOFF = markers.vibrationOFF;
    sound->soundOFF = markers.soundOFF;
    sound->musicOFF = markers.musicOFF;

    auto* music = engine::GameObject::Create("BgMusic", object)->AddComponent<AudioSource>();
    music->clip = std::string(kBackgroundMusicClip);
    music->volume = kBackgroundMusicVolume;
    music->music = true;
    music->loop = true;
    music->playOnAwake = true;
    // Silent until the controller has read "Music" at scene start, so a
    // player who switched the music off never hears its first moment.
    music->SetMute(true);
    sound->BgMusicAudioSource = music;
    return sound;
}

engine::GameObject* BuildOffMarker(std::string_view name, engine::GameObject* button) {
    engine::GameObject* marker = Widget(std::string(name), button, {0, 0}, {16, 130});
    AddImage(*marker, kOffRed)->raycastTarget = false;
    marker->transform().SetLocalEulerAngles({0, 0, kOffStrokeAngle});
    marker->SetActive(false);
    return marker;
}

}  // namespace scenes
