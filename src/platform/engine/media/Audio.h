/// @file Audio.h
/// The named-clip audio player the game calls, the backend interface a
/// platform implements, and the recording backend used without a device.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How one clip is played.
struct ClipPlayback {
    float volume = 1;
    /// Playback speed and pitch together (0.5 = an octave down, half speed).
    float pitch = 1;
    bool loop = false;
    /// Seconds into the clip where playback starts.
    double startAt = 0;
    /// 0: no group; 1: the effects group the sound catalogue names "mixer 1".
    int mixerGroup = 0;
    int priority = 128;
};

/// Identifies one playing clip; 0 means nothing was started.
struct VoiceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

/// What a platform's sound device does. Every call comes from the game loop.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts a clip; an unknown name plays nothing and returns an empty handle.
    virtual VoiceHandle Play(std::string_view clip, const ClipPlayback& playback) = 0;
    /// Stops a voice early; a finished or empty handle is ignored.
    virtual void Stop(VoiceHandle voice) = 0;
    virtual bool IsPlaying(VoiceHandle voice) const = 0;
    /// Loops `clip` as the background music, replacing any music playing.
    virtual void PlayMusic(std::string_view clip, float volume) = 0;
    virtual void StopMusic() = 0;
    /// Muting keeps the music running silently, so unmuting resumes in time.
    virtual void SetMusicMuted(bool muted) = 0;
    /// Master volume for effects and music, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    virtual bool HasClip(std::string_view clip) const = 0;
};

/// One clip the recording backend was asked to play.
struct PlayedClip {
    std::string clip;
    ClipPlayback playback;
    VoiceHandle voice;
};

/// Plays nothing and remembers everything, for headless runs and tests. With
/// a catalogue set, names outside it behave as on a device: logged once and
/// not played.
class RecordingAudioBackend final : public AudioBackend {
public:
    VoiceHandle Play(std::string_view clip, const ClipPlayback& playback) override;
    void Stop(VoiceHandle voice) override;
    /// Loops stay playing until stopped; one-shots count as finished at once.
    bool IsPlaying(VoiceHandle voice) const override;
    void PlayMusic(std::string_view clip, float volume) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override { musicMuted_ = muted; }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    bool HasClip(std::string_view clip) const override;

    /// Restricts the known clips to `names`; an empty set knows every name.
    void SetCatalogue(std::set<std::string, std::less<>> names) { catalogue_ = std::move(names); }

    const std::vector<PlayedClip>& played() const { return played_; }
    /// The names played, in order.
    std::vector<std::string> PlayedNames() const;
    int CountPlayed(std::string_view clip) const;
    const std::vector<VoiceHandle>& stopped() const { return stopped_; }
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }
    bool musicMuted() const { return musicMuted_; }
    float masterVolume() const { return masterVolume_; }
    void Clear();

private:
    std::set<std::string, std::less<>> catalogue_;
    std::set<std::string, std::less<>> reportedUnknown_;
    std::vector<PlayedClip> played_;
    std::vector<VoiceHandle> stopped_;
    std::string music_;
    float musicVolume_ = 0;
    bool musicMuted_ = false;
    float masterVolume_ = 1;
    std::uint64_t nextVoice_ = 1;
};

/// The game's audio library. Calls go to the installed backend; with none
/// installed they go to a built-in recording backend, so game code never has
/// to ask whether a device exists.
class Audio {
public:
    /// Installs the backend (not owned); null returns to the built-in recorder.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend& backend();
    /// The built-in recorder used while no backend is installed.
    static RecordingAudioBackend& fallback();

    /// Plays a clip once (or looping). Does nothing while effects are off.
    static VoiceHandle Play(std::string_view clip, const ClipPlayback& playback = {});
    static void Stop(VoiceHandle voice);
    static bool IsPlaying(VoiceHandle voice);

    static void PlayMusic(std::string_view clip, float volume = 1);
    static void StopMusic();
    static void SetMusicMuted(bool muted);
    static bool musicMuted();

    /// The library's global play switch for effects; it is not stored, so it
    /// lasts until the process ends. Music is not affected.
    static void SetEffectsEnabled(bool enabled);
    static bool effectsEnabled();

    static void SetVolume(float volume);
    static float volume();

    /// Back to the start-up state: built-in recorder cleared, effects on,
    /// music unmuted, volume 1 (tests).
    static void Reset();
};

/// Installs a backend for the lifetime of the scope and restores the previous one.
class [[nodiscard]] AudioBackendScope {
public:
    explicit AudioBackendScope(AudioBackend& backend);
    ~AudioBackendScope();
    AudioBackendScope(const AudioBackendScope&) = delete;
    AudioBackendScope& operator=(const AudioBackendScope&) = delete;

private:
    AudioBackend* previous_;
};

}  // namespace engine
