/// @file MixerAudio.h
/// The sound device: SDL_mixer playing the game's synthesised clips.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/media/Audio.h"

struct Mix_Chunk;

namespace desktop {

/// How much of one clip reached the sound device: counted on the audio
/// thread as the mixer feeds each channel, with the channel's volume applied.
struct HeardClip {
    int plays = 0;       ///< times the clip started on a channel
    double seconds = 0;  ///< seconds of it mixed into the output while audible
    float peak = 0;      ///< loudest sample as mixed, 0..1 of full scale
};

/// The device's output stream: every channel mixed together.
struct HeardOutput {
    double seconds = 0;         ///< seconds handed to the device
    double audibleSeconds = 0;  ///< of which not silent
    float peak = 0;
};

/// Opens the audio device, synthesises every clip of the catalogue once and
/// plays them on mixer channels. Channel 0 is kept for the background music.
/// A name without a clip is logged once and plays nothing. What each clip
/// contributed to the output is tallied for the sound report.
/// The one line logged when no sound device opens (its reason follows).
inline constexpr std::string_view kNoSoundDevice = "Audio: no sound device, the game plays silent";

class MixerAudio final : public engine::AudioBackend {
public:
    /// The device, or null (logged) when none can be opened.
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    engine::VoiceHandle Play(std::string_view clip, const engine::ClipPlayback& playback) override;
    void Stop(engine::VoiceHandle voice) override;
    bool IsPlaying(engine::VoiceHandle voice) const override;
    void PlayMusic(std::string_view clip, float volume) override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
    void SetMasterVolume(float volume) override;
    bool HasClip(std::string_view clip) const override;

    /// Seconds of audio in a clip (0 when unknown).
    double ClipSeconds(std::string_view clip) const;
    /// Clip variants (other pitches or start points) built so far.
    std::size_t VariantCount() const { return variants_.size(); }

    /// Every clip played so far and what of it was heard, by name.
    std::map<std::string, HeardClip, std::less<>> Heard() const;
    HeardOutput Output() const;
    /// Waits (at most `maxSeconds` of real time) until no effect is playing
    /// any more, so a report written next counts every clip to its end.
    void WaitForEffects(double maxSeconds) const;
    /// The sound report: a header, one tab-separated line per clip played
    /// (name, plays, heard seconds, peak), then the output's line.
    std::string HeardReport() const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    /// Samples and the chunk that plays them; the chunk borrows `pcm`. The
    /// clip is kept once, as the device plays it (other pitches are
    /// resampled from it).
    struct Sound {
        std::vector<std::int16_t> pcm;  ///< interleaved 16-bit stereo
        std::size_t frames() const { return pcm.size() / 2; }
        ChunkPtr chunk;
        int index = -1;  ///< the clip's tally
    };
    /// Written by the audio thread, read by the game thread.
    struct Tally {
        std::atomic<std::uint64_t> frames{0};
        std::atomic<int> peak{0};  ///< in sample units, 0..32767
    };
    /// What the audio thread needs to know about a channel's current clip.
    struct ChannelTap {
        std::atomic<int> clip{-1};
        std::atomic<float> gain{0};
    };
    static void TapChannel(int channel, void* stream, int length, void* self);
    static void TapOutput(int channel, void* stream, int length, void* self);
    void Listen(int channel, int clip);
    struct VariantKey {
        std::string clip;
        int pitchStep;
        std::size_t startFrame;
        auto operator<=>(const VariantKey&) const = default;
    };

    MixerAudio() = default;
    void Load(std::string_view name);
    Mix_Chunk* ChunkFor(const std::string& clip, const Sound& sound,
                        const engine::ClipPlayback& playback);
    void EvictIdleVariants();
    void ApplyChannelVolume(int channel);

    std::map<std::string, Sound, std::less<>> sounds_;
    std::map<VariantKey, Sound> variants_;
    std::set<std::string, std::less<>> reportedUnknown_;
    std::vector<std::uint64_t> channelVoice_;
    std::vector<float> channelVolume_;
    std::vector<std::string> clipNames_;  ///< by tally index
    std::vector<int> plays_;              ///< by tally index
    std::unique_ptr<Tally[]> tallies_;
    std::unique_ptr<ChannelTap[]> taps_;
    Tally output_;
    std::atomic<std::uint64_t> audibleFrames_{0};
    std::uint64_t nextVoice_ = 1;
    float masterVolume_ = 1;
    float musicVolume_ = 1;
    bool musicMuted_ = false;
    bool opened_ = false;
};

}  // namespace desktop
