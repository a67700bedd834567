/// @file Haptics.cpp
#include "platform/engine/media/Haptics.h"

#include <algorithm>

namespace engine {
namespace {
// Sends vibration requests to the installed backend, or to a recorder kept in the same
// function-local static when the installed pointer is null.
struct HapticsState {
    RecordingHaptics fallback;
    HapticsBackend* installed = nullptr;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}
}  // namespace

void Haptics::SetBackend(HapticsBackend* backend) {
    State().installed = backend;
}

HapticsBackend& Haptics::backend() {
    HapticsState& s = State();
    return s.installed ? *s.installed : s.fallback;
}

RecordingHaptics& Haptics::fallback() {
    return State().fallback;
}

void Haptics::Vibrate(int milliseconds, int amplitude) {
    if (milliseconds <= 0) return;
    // The default is -1 and has to skip the clamp, which would turn it into 1; otherwise 0 becomes
    // 1 and 300 becomes 255.
    if (amplitude != kDefaultVibrationAmplitude) amplitude = std::clamp(amplitude, 1, 255);
    backend().Vibrate(milliseconds, amplitude);
}

// Saves the raw pointer, null included, before the body replaces it, so nested scopes must end in
// reverse order.
HapticsBackendScope::HapticsBackendScope(HapticsBackend& backend) : previous_(State().installed) {
    Haptics::SetBackend(&backend);
}

HapticsBackendScope::~HapticsBackendScope() {
    Haptics::SetBackend(previous_);
}

}  // namespace engine
