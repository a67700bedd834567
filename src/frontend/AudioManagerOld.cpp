/// @file AudioManagerOld.cpp
/// The scene-independent clip player and its stored sound switch.
#include "frontend/AudioManagerOld.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/prefs/PlayerPrefs.h"

// Keeps one surviving player whose switch drives the engine's effects setting, the background
// source's mute and the button picture together. Play looks a name up in the clip list and hands
// it to the shared source.
void AudioManagerOld::Awake() {
    if (!Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads))
        return;
    // From the default soundToggle of true, this one flip gives false and applies the off state to
    // effects, background and button.
    if (engine::PlayerPrefs::HasKey(Preferences::kSound.name)) SoundToggle();
}

void AudioManagerOld::OnDestroy() {
    Instance.Release(this);
}

void AudioManagerOld::Play(std::string_view name) {
    // An unknown name returns before the source is touched, so its current clip stays.
    if (std::find(audioClips.begin(), audioClips.end(), name) == audioClips.end()) {
        engine::Log::Warning(std::string(kUnknownClipPrefix) + std::string(name));
        return;
    }
    if (!audioSource) return;
    if (audioSource->clip != name) audioSource->clip = name;
    audioSource->Play();
}

void AudioManagerOld::SoundToggle() {
    soundToggle = !soundToggle;
    // The player has one sound-effects switch: this one, kept through "Sound".
    engine::Audio::SetEffectsEnabled(soundToggle);
    if (audioBtnImage) audioBtnImage->sprite = soundToggle ? audioOn : audioOff;
    if (bgAudioSource) bgAudioSource->SetMute(!soundToggle);
    if (soundToggle)
        engine::PlayerPrefs::DeleteKey(Preferences::kSound.name);
    else
        Preferences::Set(Preferences::kSound, "");
}
