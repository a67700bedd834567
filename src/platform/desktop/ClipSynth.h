/// @file ClipSynth.h
/// A tiny additive synthesiser: tones with pitch sweeps and envelopes, and
/// filtered noise, mixed into a mono buffer. The game's clips are written
/// with it at start-up instead of shipping binary sound files.
#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// A note or a noise burst placed on the clip's timeline.
struct Voice {
    Wave wave = Wave::Sine;
    float start = 0;  ///< seconds
    float duration = 0.1f;
    float freqStart = 440;  ///< Hz; noise ignores it
    float freqEnd = 0;      ///< Hz at the end (exponential glide); 0 keeps freqStart
    float gain = 0.5f;
    float attack = 0.004f;  ///< seconds of linear rise
    /// Time constant of the exponential decay after the attack; 0 holds the
    /// level flat until the closing fade.
    float decay = 0;
    float vibratoHz = 0;
    float vibratoCents = 0;
    /// One-pole low-pass cutoff (Hz) at the start and end, 0 = unfiltered.
    float lowpassStart = 0;
    float lowpassEnd = 0;
    /// One-pole high-pass cutoff (Hz), 0 = none.
    float highpass = 0;
    /// Adds a second partial at this ratio of the frequency (bells, coins).
    float partialRatio = 0;
    float partialGain = 0;
};

/// A mono clip under construction, samples in -1..1.
class SynthClip {
public:
    SynthClip(int sampleRate, float seconds);

    void Add(const Voice& voice);
    /// Short echoes of everything so far (a small room), `delay` apart.
    void Echo(float delay, float feedback, int taps);
    /// Scales so the loudest sample reaches `peak`.
    void Normalize(float peak);

    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float> TakeSamples() { return std::move(samples_); }

private:
    int sampleRate_;
    std::vector<float> samples_;
    std::uint32_t noiseState_ = 0x9e3779b9u;
};

/// `samples` stretched in time by 1 / `pitch` (linear interpolation): the
/// clip plays faster and higher above 1, slower and lower below.
std::vector<float> Resample(const std::vector<float>& samples, float pitch);

/// Interleaved signed 16-bit stereo of a mono buffer.
std::vector<std::int16_t> ToStereo16(const std::vector<float>& mono);

}  // namespace desktop
