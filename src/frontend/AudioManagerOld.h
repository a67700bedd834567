/// @file AudioManagerOld.h
/// The older clip player that outlives scene loads, with its own stored sound switch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/Preferences.h"
#include "frontend/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/ui/Image.h"

/// Still plays the no-internet alert and serves the in-level sound button.
/// Its switch persists through "Sound": the key being present means off.
class AudioManagerOld : public engine::Component {
public:
    /// The first live instance; reads null once its object is gone.
    static inline engine::SingleInstance<AudioManagerOld> Instance;

    /// Names of the clips this player knows.
    std::vector<std::string> audioClips;
    engine::Ref<AudioSource> audioSource;
    engine::Ref<AudioSource> bgAudioSource;
    bool soundToggle = true;
    std::string audioOn;
    std::string audioOff;
    engine::Ref<engine::Image> audioBtnImage;

    static constexpr std::string_view kUnknownClipPrefix = "AudioManagerOld: no clip named ";

    void Awake() override;
    void OnDestroy() override;

    /// Plays the known clip `name` on `audioSource`.
    void Play(std::string_view name);
    /// Flips the switch: off mutes the background and every sound effect and
    /// stores "Sound"; on unmutes and deletes it.
    void SoundToggle();
};
