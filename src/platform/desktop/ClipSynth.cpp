/// @file ClipSynth.cpp
#include "platform/desktop/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
/// Every voice fades out over its last few milliseconds so nothing clicks.
constexpr float kClosingFade = 0.006f;

// Phase counts cycles, not radians, and only its fraction matters: 2.25 is a quarter of the way
// through a cycle. Noise ignores the phase and passes on the value drawn by the caller.
float Oscillator(Wave wave, float phase, float noise) {
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            return 4.f * std::fabs(p - 0.5f) - 1.f;
        case Wave::Square:
            return p < 0.5f ? 1.f : -1.f;
        case Wave::Saw:
            return 2.f * p - 1.f;
        case Wave::Noise:
            return noise;
    }
    return 0;
}

/// One-pole smoothing coefficient for a cutoff frequency.
float PoleCoefficient(float cutoff, int rate) {
    // A cutoff of 900 Hz at 44100 samples a second gives about 0.12: each sample moves the filter
    // 12 % of the way to its input.
    return 1.f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
}

}  // namespace

SynthClip::SynthClip(int sampleRate, float seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<std::size_t>(std::max(0.f, seconds) * static_cast<float>(sampleRate)),
               0.f) {}

// Mixes the voice into what is already there, so voices may overlap freely. The part past the end
// of the clip is dropped, and a negative start counts as 0.
void SynthClip::Add(const Voice& v) {
    const auto rate = static_cast<float>(sampleRate_);
    const auto first = static_cast<std::size_t>(std::max(0.f, v.start) * rate);
    const auto count = static_cast<std::size_t>(std::max(0.f, v.duration) * rate);
    const float freqEnd = v.freqEnd > 0 ? v.freqEnd : v.freqStart;
    // The glide is even in pitch, not in Hz: from 110 to 220 Hz the midpoint is about 155.6 Hz.
    // freqStart must be above 0 for the logarithm, even for noise, where the default of 440
    // serves.
    const float glide = std::log(freqEnd / v.freqStart);
    const float hpCoeff = v.highpass > 0 ? PoleCoefficient(v.highpass, sampleRate_) : 0;

    float phase = 0, partialPhase = 0, low = 0, highState = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float progress =
            count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;

        float freq = v.freqStart * std::exp(glide * progress);
        if (v.vibratoHz > 0)
            freq *= std::exp2(v.vibratoCents / 1200.f * std::sin(kTwoPi * v.vibratoHz * t));
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // changes; computing it from frequency times time would make it jump.
        phase += freq / rate;
        partialPhase += freq * v.partialRatio / rate;

        // The state belongs to the clip and moves on for every sample of every voice. Bursts
        // therefore differ from one another, yet a recipe gives the same samples on each run.
        // Reordering the voices changes the noise.
        noiseState_ = noiseState_ * 1664525u + 1013904223u;
        const float noise = static_cast<float>(noiseState_ >> 8) / 8388608.f - 1.f;
        float s = Oscillator(v.wave, phase, noise);
        if (v.partialRatio > 0) s += v.partialGain * std::sin(kTwoPi * partialPhase);

        if (v.lowpassStart > 0) {
            const float end = v.lowpassEnd > 0 ? v.lowpassEnd : v.lowpassStart;
            const float cutoff = v.lowpassStart * std::pow(end / v.lowpassStart, progress);
            low += PoleCoefficient(cutoff, sampleRate_) * (s - low);
            s = low;
        }
        if (hpCoeff > 0) {
            // The slow average tracks the low frequencies, and subtracting it leaves the high
            // ones.
            highState += hpCoeff * (s - highState);
            s -= highState;
        }

        float env = v.attack > 0 ? std::min(1.f, t / v.attack) : 1.f;
        if (v.decay > 0 && t > v.attack) env *= std::exp(-(t - v.attack) / v.decay);
        // Measured to the voice's own end, not to the end of the clip.
        const float left = v.duration - t;
        if (left < kClosingFade) env *= std::max(0.f, left / kClosingFade);

        samples_[first + i] += s * env * v.gain;
    }
}

void SynthClip::Echo(float delay, float feedback, int taps) {
    const auto step = static_cast<std::size_t>(delay * static_cast<float>(sampleRate_));
    if (step == 0) return;
    // Each tap reads this untouched copy. Reading the buffer itself would echo the echoes as well.
    // The clip does not grow, so repeats past its end are lost.
    const std::vector<float> dry = samples_;
    float gain = feedback;
    for (int tap = 1; tap <= taps; ++tap, gain *= feedback) {
        const std::size_t offset = step * static_cast<std::size_t>(tap);
        for (std::size_t i = offset; i < samples_.size(); ++i)
            samples_[i] += dry[i - offset] * gain;
    }
}

void SynthClip::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // A silent clip has no peak to scale from, and dividing by it would blow up.
    if (loudest <= 1e-6f) return;
    const float scale = peak / loudest;
    for (float& s : samples_) s *= scale;
}

std::vector<float> Resample(const std::vector<float>& samples, float pitch) {
    // Written as a negation so that NaN is caught too, along with zero and negative pitches.
    if (samples.empty() || !(pitch > 0)) return samples;
    const auto length = static_cast<std::size_t>(static_cast<float>(samples.size()) / pitch);
    std::vector<float> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        // At pitch 1.5, output sample 1 reads position 1.5, halfway between samples 1 and 2. Both
        // indices are held to the last sample at the end.
        const double pos = static_cast<double>(i) * pitch;
        const auto index = static_cast<std::size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(index));
        const float a = samples[std::min(index, samples.size() - 1)];
        const float b = samples[std::min(index + 1, samples.size() - 1)];
        out[i] = a + (b - a) * frac;
    }
    return out;
}

std::vector<std::int16_t> ToStereo16(const std::vector<float>& mono) {
    std::vector<std::int16_t> out(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Clamped first, because a value outside the 16-bit range must not reach the conversion.
        // The ends map to 32767 and -32767.
        const auto v = static_cast<std::int16_t>(std::clamp(mono[i], -1.f, 1.f) * 32767.f);
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
    return out;
}

}  // namespace desktop
