/// @file AudioSource.cpp
/// Effect voices and the music channel behind a scene's audio sources.
#include "frontend/AudioSource.h"

// Sends a source either to the shared music channel, where the static musicOwner_ records who
// started it last, or to a voice of its own. Enabling may start it; disabling stops it.
void AudioSource::SetMute(bool muted) {
    mute_ = muted;
    if (music && musicOwner_.get() == this) engine::Audio::SetMusicMuted(muted);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    if (music) {
        engine::Audio::PlayMusic(clip, volume);
        // The channel is shared, so this source's own mute state replaces the one its previous
        // owner set.
        engine::Audio::SetMusicMuted(mute_);
        musicOwner_ = this;
        return;
    }
    if (voice_ && engine::Audio::IsPlaying(voice_)) engine::Audio::Stop(voice_);
    voice_ = {};
    if (mute_) return;
    engine::ClipPlayback playback;
    playback.volume = volume;
    playback.pitch = pitch;
    playback.loop = loop;
    voice_ = engine::Audio::Play(clip, playback);
}

void AudioSource::Stop() {
    if (music) {
        // A source that lost the channel must not silence its successor, for example when it is
        // disabled later.
        if (musicOwner_.get() == this) {
            engine::Audio::StopMusic();
            musicOwner_.reset();
        }
        return;
    }
    if (voice_) engine::Audio::Stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    if (music) return musicOwner_.get() == this;
    return engine::Audio::IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
