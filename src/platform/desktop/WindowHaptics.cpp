/// @file WindowHaptics.cpp
#include "platform/desktop/WindowHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/core/Log.h"

namespace desktop {

// Turns a vibration request into a log line and a fading glow. Vibrate records start, length and
// peak, and Strength computes the glow from them on the same SDL tick clock; a new request
// replaces one still fading.
std::string VibrationLogLine(int milliseconds, int amplitude) {
    std::string line = "Vibrate: " + std::to_string(milliseconds) + " ms";
    if (amplitude != engine::kDefaultVibrationAmplitude)
        line += " at amplitude " + std::to_string(amplitude);
    return line;
}

void WindowHaptics::Vibrate(int milliseconds, int amplitude) {
    engine::Log::Info(VibrationLogLine(milliseconds, amplitude));
    startMs_ = SDL_GetTicks64();
    lengthMs_ = std::max<std::uint64_t>(kMinVisibleMs, static_cast<std::uint64_t>(milliseconds));
    // Explicit amplitudes start from 0.4 so weak ones still show: 128 gives about 0.7, 255 gives
    // 1.
    amplitude_ = amplitude == engine::kDefaultVibrationAmplitude
                     ? 1.f
                     : 0.4f + 0.6f * static_cast<float>(amplitude) / 255.f;
    ++requests_;
}

float WindowHaptics::Strength(std::uint64_t nowMs) const {
    if (requests_ == 0 || nowMs < startMs_ || nowMs >= startMs_ + lengthMs_) return 0;
    const float t = static_cast<float>(nowMs - startMs_) / static_cast<float>(lengthMs_);
    // Quadratic fade: halfway through, a quarter of the peak is left.
    return amplitude_ * (1.f - t) * (1.f - t);
}

}  // namespace desktop
