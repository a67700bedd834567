/// @file AudioSource.h
/// A player of one clip on a scene object: an effect voice, or the game's music.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/Audio.h"

/// Scene data sets the clip and how it plays. A music source plays on the
/// engine's single music channel; the source that started the music last
/// owns it, so muting a source that is not playing the music changes nothing
/// anyone hears.
class AudioSource : public engine::Component {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    /// Starts playing whenever the source becomes enabled and active.
    bool playOnAwake = false;
    /// Plays on the music channel instead of as an effect voice.
    bool music = false;

    bool mute() const { return mute_; }
    /// A muted source keeps its music running silently; a muted effect
    /// source starts nothing.
    void SetMute(bool muted);

    void Play();
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool mute_ = false;
    engine::VoiceHandle voice_;
    static inline engine::Ref<AudioSource> musicOwner_;
};
