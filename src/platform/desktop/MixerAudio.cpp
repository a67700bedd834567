/// @file MixerAudio.cpp
#include "platform/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/ClipRecipes.h"
#include "platform/desktop/ClipSynth.h"
#include "platform/engine/core/Log.h"

namespace desktop {
namespace {

// Plays synthesised clips through SDL_mixer and measures how much of them could be heard. Open
// starts the device, builds the clips and hooks the final mix. Play and PlayMusic start a chunk on
// a channel, set its volume and attach a tap; the taps run on the audio thread and add to atomic
// tallies that Heard and Output read. Channel 0 is reserved for music, effects share the other 31.
// Chunks only point at sample buffers held beside them, so a buffer must outlive its chunks.
constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;
/// Pitches are rounded to this step so a random pitch per play (the island
/// pop) reuses a handful of resampled variants instead of building new ones.
constexpr float kPitchStep = 0.05f;
// More than the 32 channels can play at once, so an eviction always finds idle variants to drop.
constexpr std::size_t kMaxVariants = 48;
constexpr std::size_t kBytesPerFrame = 4;  // 16-bit stereo

/// Samples below this (about -60 dB) count as silence in the output.
constexpr int kAudibleSample = 33;

// Pitches are compared as whole steps, never as floats: 1.04 and 1.07 both give 21, that is 1.05,
// and share one variant. Normal pitch is step 20.
int PitchStep(float pitch) {
    return static_cast<int>(std::lround(pitch / kPitchStep));
}

/// The loudest absolute sample of a 16-bit buffer.
int PeakOf(const void* stream, int length) {
    const auto* samples = static_cast<const std::int16_t*>(stream);
    int peak = 0;
    // Each sample is widened to int before abs, since the magnitude of -32768 does not fit in 16
    // bits.
    for (int k = 0, n = length / 2; k < n; ++k) peak = std::max(peak, std::abs(int{samples[k]}));
    return peak;
}

// Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends as soon as
// another writer has stored something at least as high.
void RaisePeak(std::atomic<int>& peak, int value) {
    int seen = peak.load(std::memory_order_relaxed);
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace {

/// Standard error sent to /dev/null for as long as it lives.
class QuietStandardError {
public:
    QuietStandardError() {
        // Text buffered so far still belongs to the real standard error, so it is written out
        // before the switch.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // The redirection holds for the whole process, other threads included, so the object
        // should live only briefly. If the descriptor could not be saved nothing is redirected, as
        // there would be no way back.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        // Whatever was buffered during the quiet time must go to /dev/null before the real
        // descriptor returns.
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    bool initialised = false;
    bool opened = false;
    {
        // The sound libraries under SDL print their own errors while they
        // look for a device; a machine without one gets our single line.
        QuietStandardError quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // No format changes allowed: the clips are written in exactly this format.
        opened = initialised &&
                 Mix_OpenAudioDevice(kClipSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
    }
    // The quiet block has ended, so this warning is visible again. The audio subsystem is shut
    // down only if its own start succeeded and the device was what failed.
    if (!opened) {
        engine::Log::Warning(std::string(kNoSoundDevice) + " (" +
                             (initialised ? Mix_GetError() : SDL_GetError()) + ")");
        if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    audio->opened_ = true;
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the free channels that Mix_PlayChannel(-1) chooses from, so an effect
    // cannot take the music's place.
    Mix_ReserveChannels(1);
    audio->channelVoice_.assign(kChannels, 0);
    audio->channelVolume_.assign(kChannels, 1.f);
    // The taps and tallies must exist before any effect is registered, because the audio thread
    // uses them from then on.
    audio->taps_ = std::make_unique<ChannelTap[]>(kChannels);
    const auto names = ClipNames();
    audio->tallies_ = std::make_unique<Tally[]>(names.size());
    for (std::string_view name : names) audio->Load(name);
    Mix_RegisterEffect(MIX_CHANNEL_POST, &MixerAudio::TapOutput, nullptr, audio.get());
    return audio;
}

// The order matters: silence the channels and unhook the output tap first, then free the chunks
// while the mixer is still open, and close the device last. Variants go before sounds because some
// of them borrow a sound's samples.
MixerAudio::~MixerAudio() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    variants_.clear();
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Load(std::string_view name) {
    Sound sound;
    sound.pcm = ToStereo16(SynthesizeClip(name));
    // The mixer takes a pointer to the samples and copies nothing, so pcm must stay unchanged as
    // long as the chunk exists. The length is in bytes, two per sample.
    sound.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.pcm.data()),
                                        static_cast<Uint32>(sound.pcm.size() * 2)));
    if (!sound.chunk) {
        engine::Log::Warning("Audio: cannot load clip \"" + std::string(name) + "\" (" +
                             Mix_GetError() + ")");
        return;
    }
    // Taken only after a successful load, so the index fits clipNames_, plays_ and tallies_ alike;
    // a clip that failed leaves no gap.
    sound.index = static_cast<int>(clipNames_.size());
    clipNames_.emplace_back(name);
    plays_.push_back(0);
    sounds_.emplace(std::string(name), std::move(sound));
}

// Ties a channel's tap to the clip just started. The clip index is stored before the effect is
// registered, so the tap counts for the new clip and not for the channel's previous one.
void MixerAudio::Listen(int channel, int clip) {
    taps_[static_cast<std::size_t>(channel)].clip.store(clip, std::memory_order_relaxed);
    // A channel's effects are dropped when its chunk ends, so each play registers again.
    Mix_RegisterEffect(channel, &MixerAudio::TapChannel, nullptr, this);
    if (clip >= 0) ++plays_[static_cast<std::size_t>(clip)];
}

// Called on the audio thread for each buffer of a playing channel, hence atomics only and no locks
// or allocation.
void MixerAudio::TapChannel(int channel, void* stream, int length, void* self) {
    auto& audio = *static_cast<MixerAudio*>(self);
    if (channel < 0 || channel >= kChannels) return;
    const ChannelTap& tap = audio.taps_[static_cast<std::size_t>(channel)];
    const int clip = tap.clip.load(std::memory_order_relaxed);
    const float gain = tap.gain.load(std::memory_order_relaxed);
    if (clip < 0 || gain <= 0) return;
    // Channel effects see the samples before the mixer applies the channel volume, so the gain is
    // multiplied in here: a peak of 10000 at half volume counts as 5000.
    const int peak = static_cast<int>(static_cast<float>(PeakOf(stream, length)) * gain);
    if (peak < kAudibleSample) return;
    Tally& tally = audio.tallies_[static_cast<std::size_t>(clip)];
    // A buffer counts whole or not at all. 4096 bytes are 1024 frames, even if only one sample was
    // loud enough.
    tally.frames.fetch_add(static_cast<std::uint64_t>(length) / kBytesPerFrame,
                           std::memory_order_relaxed);
    RaisePeak(tally.peak, peak);
}

// Sees the final mix of all channels. Every buffer adds to the total time but only audible ones to
// audibleFrames_, so the two can be compared to find silence.
void MixerAudio::TapOutput(int, void* stream, int length, void* self) {
    auto& audio = *static_cast<MixerAudio*>(self);
    const std::uint64_t frames = static_cast<std::uint64_t>(length) / kBytesPerFrame;
    audio.output_.frames.fetch_add(frames, std::memory_order_relaxed);
    const int peak = PeakOf(stream, length);
    if (peak >= kAudibleSample) audio.audibleFrames_.fetch_add(frames, std::memory_order_relaxed);
    RaisePeak(audio.output_.peak, peak);
}

std::map<std::string, HeardClip, std::less<>> MixerAudio::Heard() const {
    std::map<std::string, HeardClip, std::less<>> heard;
    for (std::size_t k = 0; k < clipNames_.size(); ++k) {
        // Clips never started are left out, while one that played too quietly to hear is listed
        // with 0 seconds.
        if (plays_[k] == 0) continue;
        HeardClip& clip = heard[clipNames_[k]];
        clip.plays = plays_[k];
        clip.seconds = static_cast<double>(tallies_[k].frames.load()) / kClipSampleRate;
        clip.peak = static_cast<float>(tallies_[k].peak.load()) / 32767.f;
    }
    return heard;
}

HeardOutput MixerAudio::Output() const {
    HeardOutput out;
    out.seconds = static_cast<double>(output_.frames.load()) / kClipSampleRate;
    out.audibleSeconds = static_cast<double>(audibleFrames_.load()) / kClipSampleRate;
    out.peak = static_cast<float>(output_.peak.load()) / 32767.f;
    return out;
}

// Blocks the caller, looking every 10 ms, until the effects have ended or the time is up. Music is
// ignored because it loops without end; a looping effect uses up the whole wait. Zero or negative
// time returns at once.
void MixerAudio::WaitForEffects(double maxSeconds) const {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(0.0, maxSeconds) * 1000);
    auto playing = [] {
        for (int ch = 0; ch < kChannels; ++ch)
            if (ch != kMusicChannel && Mix_Playing(ch)) return true;
        return false;
    };
    while (playing() && SDL_GetTicks64() < end) SDL_Delay(10);
}

std::string MixerAudio::HeardReport() const {
    std::string report = "# clip\tplays\theard seconds\tpeak\n";
    char line[160];
    for (const auto& [name, clip] : Heard()) {
        std::snprintf(line, sizeof line, "\t%d\t%.3f\t%.3f\n", clip.plays, clip.seconds,
                      static_cast<double>(clip.peak));
        // The name is joined as a string and not formatted into the fixed buffer, so a long one
        // cannot cut off the figures.
        report += name + line;
    }
    const HeardOutput out = Output();
    std::snprintf(line, sizeof line, "# output\t%.3f\t%.3f\t%.3f\n", out.seconds,
                  out.audibleSeconds, static_cast<double>(out.peak));
    return report + line;
}

bool MixerAudio::HasClip(std::string_view clip) const {
    return sounds_.contains(clip);
}

double MixerAudio::ClipSeconds(std::string_view clip) const {
    auto it = sounds_.find(clip);
    return it == sounds_.end() ? 0.0 : static_cast<double>(it->second.frames()) / kClipSampleRate;
}

// Returns the clip's own chunk for normal pitch from the start, otherwise a cached or newly built
// variant. The caller does not own the result; it can be freed by a later eviction once it has
// stopped playing.
Mix_Chunk* MixerAudio::ChunkFor(const std::string& clip, const Sound& sound,
                                const engine::ClipPlayback& playback) {
    const int step = PitchStep(playback.pitch > 0 ? playback.pitch : 1.f);
    const std::size_t frames = sound.frames();
    // A start beyond the end is pulled back to the clip's length, so the subtractions below cannot
    // wrap around.
    const auto startFrame = std::min(
        frames, static_cast<std::size_t>(std::max(0.0, playback.startAt) * kClipSampleRate));
    if (step == PitchStep(1.f) && startFrame == 0) return sound.chunk.get();

    VariantKey key{clip, step, startFrame};
    if (auto it = variants_.find(key); it != variants_.end()) return it->second.chunk.get();
    if (variants_.size() >= kMaxVariants) EvictIdleVariants();

    Sound variant;
    if (step == PitchStep(1.f)) {
        // A later start point borrows the original samples; nothing is copied.
        variant.chunk.reset(Mix_QuickLoad_RAW(
            reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(sound.pcm.data())) +
                startFrame * kBytesPerFrame,
            static_cast<Uint32>((frames - startFrame) * kBytesPerFrame)));
    } else {
        std::vector<float> tail(frames - startFrame);
        // Samples are stored as left and right pairs, and only the left is read: frame 100 is at
        // index 200. ToStereo16 makes pairs again after resampling.
        for (std::size_t i = 0; i < tail.size(); ++i)
            tail[i] = static_cast<float>(sound.pcm[2 * (startFrame + i)]) / 32767.f;
        variant.pcm = ToStereo16(Resample(tail, static_cast<float>(step) * kPitchStep));
        variant.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(variant.pcm.data()),
                                              static_cast<Uint32>(variant.pcm.size() * 2)));
    }
    if (!variant.chunk) return nullptr;
    return variants_.emplace(std::move(key), std::move(variant)).first->second.chunk.get();
}

void MixerAudio::EvictIdleVariants() {
    for (auto it = variants_.begin(); it != variants_.end();) {
        bool busy = false;
        // Mix_GetChunk still names a channel's last chunk after it has ended, so Mix_Playing is
        // asked as well. Freeing a chunk in use would cut its sound short.
        for (int ch = 0; ch < kChannels && !busy; ++ch)
            busy = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk.get();
        it = busy ? std::next(it) : variants_.erase(it);
    }
}

engine::VoiceHandle MixerAudio::Play(std::string_view clip, const engine::ClipPlayback& playback) {
    auto it = sounds_.find(clip);
    if (it == sounds_.end()) {
        // insert reports whether the name is new, so a missing clip played every frame is logged
        // once.
        if (reportedUnknown_.insert(std::string(clip)).second)
            engine::Log::Warning("Audio: no clip named \"" + std::string(clip) + "\"");
        return {};
    }
    Mix_Chunk* chunk = ChunkFor(it->first, it->second, playback);
    if (!chunk) return {};
    const int channel = Mix_PlayChannel(-1, chunk, playback.loop ? -1 : 0);
    if (channel < 0) return {};  // every channel busy: a dropped effect is not worth a log line
    // The channel is known only once the chunk has started, so voice, volume and tap are set
    // afterwards. Overwriting the channel's voice id also makes the handle of its previous sound
    // stale.
    engine::VoiceHandle voice{nextVoice_++};
    channelVoice_[static_cast<std::size_t>(channel)] = voice.id;
    channelVolume_[static_cast<std::size_t>(channel)] = std::clamp(playback.volume, 0.f, 1.f);
    ApplyChannelVolume(channel);
    // Uses the original clip's index, so plays at other pitches or start points all count towards
    // the same name.
    Listen(channel, it->second.index);
    return voice;
}

void MixerAudio::ApplyChannelVolume(int channel) {
    float v = channelVolume_[static_cast<std::size_t>(channel)] * masterVolume_;
    if (channel == kMusicChannel && musicMuted_) v = 0;
    // The tap's gain is taken from the rounded volume, matching what the mixer applies: 0.5 times
    // a master of 0.5 gives 32 of 128, a gain of 0.25.
    const int volume = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    Mix_Volume(channel, volume);
    taps_[static_cast<std::size_t>(channel)].gain.store(static_cast<float>(volume) / MIX_MAX_VOLUME,
                                                        std::memory_order_relaxed);
}

// A handle whose channel has since been given to another sound matches no channel, so an old
// handle cannot stop a newer sound.
void MixerAudio::Stop(engine::VoiceHandle voice) {
    if (!voice) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[static_cast<std::size_t>(ch)] == voice.id) {
            Mix_HaltChannel(ch);
            channelVoice_[static_cast<std::size_t>(ch)] = 0;
        }
}

bool MixerAudio::IsPlaying(engine::VoiceHandle voice) const {
    if (!voice) return false;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[static_cast<std::size_t>(ch)] == voice.id) return Mix_Playing(ch) != 0;
    return false;
}

// An unknown name returns before the halt, so the current music plays on. The volume is set before
// the start, so the first buffer already has the right level.
void MixerAudio::PlayMusic(std::string_view clip, float volume) {
    auto it = sounds_.find(clip);
    if (it == sounds_.end()) {
        if (reportedUnknown_.insert(std::string(clip)).second)
            engine::Log::Warning("Audio: no clip named \"" + std::string(clip) + "\"");
        return;
    }
    Mix_HaltChannel(kMusicChannel);
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    channelVolume_[kMusicChannel] = musicVolume_;
    ApplyChannelVolume(kMusicChannel);
    if (Mix_PlayChannel(kMusicChannel, it->second.chunk.get(), -1) < 0)
        engine::Log::Warning(std::string("Audio: cannot start the music (") + Mix_GetError() + ")");
    else
        Listen(kMusicChannel, it->second.index);
    // Zero means no voice, so Stop and IsPlaying never reach the music through a handle.
    channelVoice_[kMusicChannel] = 0;
}

void MixerAudio::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

// Muted music keeps running at volume 0, so unmuting picks it up further on instead of at the
// beginning. Its tap counts nothing meanwhile.
void MixerAudio::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    ApplyChannelVolume(kMusicChannel);
}

void MixerAudio::SetMasterVolume(float volume) {
    // Each channel's own volume is stored apart from the master, so turning the master to 0 and
    // back restores every sound's level, including those now playing.
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
    for (int ch = 0; ch < kChannels; ++ch) ApplyChannelVolume(ch);
}

}  // namespace desktop
