/// @file MixerAudio.h
/// The sound device: SDL_mixer playing the game's synthesised clips.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"

struct Mix_Chunk;

namespace desktop {

/// Opens the audio device, synthesises every clip of the catalogue once and
/// plays them on mixer channels. Channel 0 is kept for the background music.
/// A name without a clip is logged once and plays nothing.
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

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    /// Samples and the chunk that plays them; the chunk borrows `pcm`.
    struct Sound {
        std::vector<float> mono;
        std::vector<std::int16_t> pcm;
        ChunkPtr chunk;
    };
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
    std::uint64_t nextVoice_ = 1;
    float masterVolume_ = 1;
    float musicVolume_ = 1;
    bool musicMuted_ = false;
    bool opened_ = false;
};

}  // namespace desktop
