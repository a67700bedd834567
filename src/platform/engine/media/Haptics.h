/// @file Haptics.h
/// The device vibration the game calls, the backend a platform implements,
/// and the recording backend used where nothing can vibrate.
#pragma once

#include <vector>

namespace engine {

/// The device's own amplitude.
inline constexpr int kDefaultVibrationAmplitude = -1;

/// What a platform does to vibrate. Every call comes from the game loop.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// Vibrates for `milliseconds`; `amplitude` is 1..255 or the device default.
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
};

/// One vibration the recording backend was asked for.
struct VibrationPulse {
    int milliseconds = 0;
    int amplitude = kDefaultVibrationAmplitude;
    bool operator==(const VibrationPulse&) const = default;
};

/// Vibrates nothing and remembers every request.
class RecordingHaptics final : public HapticsBackend {
public:
    void Vibrate(int milliseconds, int amplitude) override {
        pulses_.push_back({milliseconds, amplitude});
    }
    const std::vector<VibrationPulse>& pulses() const { return pulses_; }
    void Clear() { pulses_.clear(); }

private:
    std::vector<VibrationPulse> pulses_;
};

/// The game's vibration facility. With no backend installed requests go to a
/// built-in recorder.
class Haptics {
public:
    /// Installs the backend (not owned); null returns to the built-in recorder.
    static void SetBackend(HapticsBackend* backend);
    static HapticsBackend& backend();
    static RecordingHaptics& fallback();

    /// A non-positive duration is ignored; the amplitude is clamped to 1..255
    /// unless it is the device default.
    static void Vibrate(int milliseconds, int amplitude = kDefaultVibrationAmplitude);
};

/// Installs a backend for the lifetime of the scope and restores the previous one.
class [[nodiscard]] HapticsBackendScope {
public:
    explicit HapticsBackendScope(HapticsBackend& backend);
    ~HapticsBackendScope();
    HapticsBackendScope(const HapticsBackendScope&) = delete;
    HapticsBackendScope& operator=(const HapticsBackendScope&) = delete;

private:
    HapticsBackend* previous_;
};

}  // namespace engine
