/// @file Autoplay.h
/// The bot that plays the real game: it drags offered stacks onto free
/// cells through the engine's pointer input, taps the level-end panels by
/// name, and reports every level it played.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayReport.h"
#include "app/BotSkill.h"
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
    /// The kind of player the bot stands for (without --lose).
    BotSkill skill = BotSkill::Strong;
    /// The random player's own generator state.
    std::uint64_t skillRandom = 0;
    /// Called with each level as soon as the bot has left it.
    std::function<void(const AutoplayLevel&)> onLevel;
    /// When set, every pointer event the bot makes is also written here as
    /// input-script lines timed to replay the run from its first frame,
    /// with comment lines marking moments worth a screenshot.
    std::string* script = nullptr;
};

/// The bot on an engine that someone else steps (the window): after each
/// frame, Frame() looks at it and queues the bot's next input.
class AutoplaySession {
public:
    AutoplaySession(engine::Engine& engine, const AutoplaySettings& settings);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    /// False once every level has ended, one is stuck or the run took far
    /// longer than its levels can.
    bool Frame();
    /// The report of what was played; `why` names the reason when the run
    /// ends before the bot is done (the window was closed).
    AutoplayReport Finish(const std::string& why = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Plays on `engine`, whose first scene the caller has loaded, frame by
/// fixed frame until `settings.levels` levels have ended (the panel after
/// the last one is tapped too, so its progress is stored) or one is stuck.
AutoplayReport PlayLevels(engine::Engine& engine, const AutoplaySettings& settings);

/// Steps the engine for a run of the bot: calls `frame` after every frame
/// and stops when it answers false; returns the process exit status. The
/// window is one; without one the engine steps headless at full speed.
using AutoplayFrames =
    std::function<int(engine::Engine& engine, const std::function<bool()>& frame)>;

/// `--autoplay` (or the run without a display): an engine with the null
/// renderer, `startGame` loads the first scene, and `frames` steps it (the
/// window, to watch the bot) or, when empty, it steps headless; prints one
/// line per level and the summary, writes the JSON report and the recorded
/// script when asked. Returns the process exit status.
int RunAutoplay(const Options& options, std::uint64_t seed, int levels,
                const std::function<void(engine::Engine&)>& startGame,
                const AutoplayFrames& frames = {});

}  // namespace app
