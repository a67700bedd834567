/// @file Autoplay.h
/// The bot that plays the real game: it drags offered stacks onto free
/// cells through the engine's pointer input, taps the level-end panels by
/// name, and reports every level it played.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayReport.h"
#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

struct AutoplaySettings {
    int levels = 1;
    /// Game seconds a level may take before the bot gives it up as stuck.
    double levelTimeCap = 900;
    /// Plays the worst drop it sees instead of the best, so levels end on
    /// the fail panel (the bot then restarts them).
    bool lose = false;
    /// Called with each level as soon as the bot has left it.
    std::function<void(const AutoplayLevel&)> onLevel;
    /// When set, every pointer event the bot makes is also written here as
    /// input-script lines timed to replay the run from its first frame,
    /// with comment lines marking moments worth a screenshot.
    std::string* script = nullptr;
};

/// Plays on `engine`, whose first scene the caller has loaded, frame by
/// fixed frame until `settings.levels` levels have ended (the panel after
/// the last one is tapped too, so its progress is stored) or one is stuck.
AutoplayReport PlayLevels(engine::Engine& engine, const AutoplaySettings& settings);

/// The window size the recorded script is made for: the desktop window's
/// default, so a replay there meets every stack where the bot met it.
inline constexpr int kScriptScreenWidth = 540;
inline constexpr int kScriptScreenHeight = 960;

/// `--autoplay` (or the run without a display): a headless engine with the
/// null renderer, `startGame` loads the first scene; prints one line per
/// level and the summary, writes the JSON report and the recorded script
/// when asked. Returns the process exit status.
int RunAutoplay(const Options& options, std::uint64_t seed, int levels,
                const std::function<void(engine::Engine&)>& startGame);

}  // namespace app
