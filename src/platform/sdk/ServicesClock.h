/// @file ServicesClock.h
/// The one clock of the services layer and the economy (ad timers, session
/// start, daily offers). In the window it is the wall clock; headless it is
/// the wall time at start plus the engine's unscaled time, so a seed replays
/// the same; --now fixes the start. It is installed as the engine clock's
/// source, so engine::Clock::Now() answers from it everywhere.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/time/Clock.h"

namespace sdk {

class ServicesClock {
public:
    enum class Mode {
        /// Wall time (from the fixed start, when given, on by wall time).
        Wall,
        /// Start plus the running engine's unscaled time.
        EngineTime,
    };

    /// Installs the clock; `start` empty means the wall time now.
    static void Install(Mode mode, std::optional<engine::Clock::TimePoint> start = std::nullopt);
    /// Back to the plain system clock.
    static void Uninstall();

    /// "YYYY-MM-DDTHH:MM:SS" (UTC) as a time point; nothing for any other
    /// text or a date that does not exist.
    static std::optional<engine::Clock::TimePoint> Parse(std::string_view text);
};

}  // namespace sdk
