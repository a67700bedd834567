/// @file Audio.cpp
#include "platform/engine/media/Audio.h"

#include <algorithm>

#include "platform/engine/core/Log.h"

namespace engine {

// Recording backend ----------------------------------------------------------

VoiceHandle RecordingAudioBackend::Play(std::string_view clip, const ClipPlayback& playback) {
    if (!HasClip(clip)) {
        // insert() reports true only for a name not yet in the set, so a missing clip is logged
        // once, however often it is played, until Clear().
        if (reportedUnknown_.insert(std::string(clip)).second)
            Log::Warning("Audio: no clip named \"" + std::string(clip) + "\"");
        return {};
    }
    VoiceHandle voice{nextVoice_++};
    played_.push_back({std::string(clip), playback, voice});
    return voice;
}

void RecordingAudioBackend::Stop(VoiceHandle voice) {
    if (voice) stopped_.push_back(voice);
}

// No time is tracked here, so a one-shot clip reports false even right after Play, while a looping
// one reports true until it is stopped. Empty and unknown handles give false.
bool RecordingAudioBackend::IsPlaying(VoiceHandle voice) const {
    if (!voice || std::find(stopped_.begin(), stopped_.end(), voice) != stopped_.end())
        return false;
    auto it = std::find_if(played_.begin(), played_.end(),
                           [voice](const PlayedClip& p) { return p.voice == voice; });
    return it != played_.end() && it->playback.loop;
}

void RecordingAudioBackend::PlayMusic(std::string_view clip, float volume) {
    music_ = clip;
    musicVolume_ = volume;
}

void RecordingAudioBackend::StopMusic() {
    music_.clear();
}

bool RecordingAudioBackend::HasClip(std::string_view clip) const {
    // An empty catalogue accepts every name; once it has entries, only those names count as clips.
    return catalogue_.empty() || catalogue_.contains(clip);
}

std::vector<std::string> RecordingAudioBackend::PlayedNames() const {
    std::vector<std::string> names;
    names.reserve(played_.size());
    for (const PlayedClip& p : played_) names.push_back(p.clip);
    return names;
}

int RecordingAudioBackend::CountPlayed(std::string_view clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [clip](const PlayedClip& p) { return p.clip == clip; }));
}

// The catalogue and the voice counter are left alone, so a handle from before the call does not
// match a voice played after it.
void RecordingAudioBackend::Clear() {
    reportedUnknown_.clear();
    played_.clear();
    stopped_.clear();
    music_.clear();
    musicVolume_ = 0;
    musicMuted_ = false;
    masterVolume_ = 1;
}

// Facade -----------------------------------------------------------------------

namespace {
// The settings live here rather than in the backend, so the getters can answer from them and
// SetBackend can pass them to a new device. `installed` is not owned and must outlive its time as
// the backend. `effectsEnabled` never reaches a backend; Play checks it.
struct AudioState {
    RecordingAudioBackend fallback;
    AudioBackend* installed = nullptr;
    bool effectsEnabled = true;
    bool musicMuted = false;
    float volume = 1;
    /// The music playing, so a device installed later plays it on.
    std::string music;
    float musicVolume = 1;
};

// The state is built on the first call, so it also works for code that runs during static
// initialization.
AudioState& State() {
    static AudioState state;
    return state;
}
}  // namespace

// Null returns to the recording fallback. Mute and volume go first, so that music carried over
// starts with the right settings.
void Audio::SetBackend(AudioBackend* backend) {
    AudioState& s = State();
    s.installed = backend;
    // A new device picks up the switches the game has already set.
    Audio::backend().SetMusicMuted(s.musicMuted);
    Audio::backend().SetMasterVolume(s.volume);
    if (!s.music.empty()) Audio::backend().PlayMusic(s.music, s.musicVolume);
}

AudioBackend& Audio::backend() {
    AudioState& s = State();
    return s.installed ? *s.installed : s.fallback;
}

RecordingAudioBackend& Audio::fallback() {
    return State().fallback;
}

VoiceHandle Audio::Play(std::string_view clip, const ClipPlayback& playback) {
    // With effects off the request stops here with an empty handle. Voices already playing go on,
    // and music is not affected.
    if (!State().effectsEnabled) return {};
    return backend().Play(clip, playback);
}

void Audio::Stop(VoiceHandle voice) {
    backend().Stop(voice);
}

bool Audio::IsPlaying(VoiceHandle voice) {
    return backend().IsPlaying(voice);
}

void Audio::PlayMusic(std::string_view clip, float volume) {
    State().music = clip;
    State().musicVolume = volume;
    backend().PlayMusic(clip, volume);
}

void Audio::StopMusic() {
    // Forgetting the name keeps a later SetBackend from starting the music again.
    State().music.clear();
    backend().StopMusic();
}

void Audio::SetMusicMuted(bool muted) {
    State().musicMuted = muted;
    backend().SetMusicMuted(muted);
}

bool Audio::musicMuted() {
    return State().musicMuted;
}

void Audio::SetEffectsEnabled(bool enabled) {
    State().effectsEnabled = enabled;
}

bool Audio::effectsEnabled() {
    return State().effectsEnabled;
}

void Audio::SetVolume(float volume) {
    // The clamped value is both stored and passed on: 1.5 becomes 1 and -0.2 becomes 0.
    volume = std::clamp(volume, 0.f, 1.f);
    State().volume = volume;
    backend().SetMasterVolume(volume);
}

float Audio::volume() {
    return State().volume;
}

// The installed backend stays installed, which is why mute and volume are also sent through
// backend(). Setting an empty catalogue makes the fallback accept every clip name again.
void Audio::Reset() {
    AudioState& s = State();
    s.fallback.Clear();
    s.fallback.SetCatalogue({});
    s.effectsEnabled = true;
    s.musicMuted = false;
    s.volume = 1;
    s.music.clear();
    backend().SetMusicMuted(false);
    backend().SetMasterVolume(1);
}

// Remembers the backend it replaces, so scopes can nest. They must end in reverse order: with A
// and then B, ending B brings back A, and ending A brings back what was there before.
AudioBackendScope::AudioBackendScope(AudioBackend& backend) : previous_(nullptr) {
    AudioState& s = State();
    previous_ = s.installed;
    Audio::SetBackend(&backend);
}

// Goes through SetBackend, so the restored backend also receives the mute, volume and music set
// during the scope.
AudioBackendScope::~AudioBackendScope() {
    Audio::SetBackend(previous_);
}

}  // namespace engine
