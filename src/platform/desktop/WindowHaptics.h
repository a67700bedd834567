/// @file WindowHaptics.h
/// Vibration on a desktop: the window frame pulses briefly and the request
/// is logged, so a tester sees and reads every buzz the game asks for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/media/Haptics.h"

namespace desktop {

/// The log line of a vibration request, e.g. "Vibrate: 50 ms".
std::string VibrationLogLine(int milliseconds, int amplitude);

class WindowHaptics final : public engine::HapticsBackend {
public:
    /// Even a 10 ms buzz stays visible this long.
    static constexpr std::uint64_t kMinVisibleMs = 160;

    void Vibrate(int milliseconds, int amplitude) override;

    /// 0..1: how strongly the frame glows at `nowMs` (SDL ticks), fading out.
    float Strength(std::uint64_t nowMs) const;
    int requests() const { return requests_; }

private:
    std::uint64_t startMs_ = 0;
    std::uint64_t lengthMs_ = 0;
    float amplitude_ = 1;
    int requests_ = 0;
};

}  // namespace desktop
