/// @file Autoplay.cpp
#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/Bot.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/OutputFile.h"
#include "platform/engine/media/RenderBackend.h"

namespace app {

// Runs the bot against an engine, either stepped by the caller's frame loop or headless, and turns
// the outcome into printed lines, files and an exit status. RunAutoplay builds the engine, starts
// the game and then drives an AutoplaySession, directly or through PlayLevels. The session must
// see a frame after each engine step, and Finish collects the report once stepping ends.
struct AutoplaySession::Impl {
    Impl(engine::Engine& e, const AutoplaySettings& settings)
        : engine(e),
          bot(e, settings),
          // However the levels go, the run ends: each level is capped, and
          // so is the time between one level's end and the next one's start.
          cap((settings.levelTimeCap + 120) * (settings.levels + 1)) {}
    engine::Engine& engine;
    Bot bot;
    // In game seconds. One level with the default 900 second cap gives (900 + 120) * 2 = 2040.
    double cap;
};

AutoplaySession::AutoplaySession(engine::Engine& engine, const AutoplaySettings& settings)
    : impl_(std::make_unique<Impl>(engine, settings)) {}

// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
AutoplaySession::~AutoplaySession() = default;

bool AutoplaySession::Frame() {
    if (impl_->bot.done()) return false;
    impl_->bot.Frame();
    // Asked again after the bot's turn, since that turn may have finished the run; the caller then
    // stops without stepping another frame.
    return !impl_->bot.done() && !impl_->engine.quitRequested() &&
           impl_->engine.time().time <= impl_->cap;
}

AutoplayReport AutoplaySession::Finish(const std::string& why) {
    AutoplayReport report = impl_->bot.TakeReport();
    // The caller's reason is only a fallback: a reason the bot recorded stays, and a finished run
    // gets none.
    if (report.stopped.empty() && !impl_->bot.done() && !why.empty()) report.stopped = why;
    report.seed = impl_->engine.options().seed;
    return report;
}

AutoplayReport PlayLevels(engine::Engine& engine, const AutoplaySettings& settings) {
    AutoplaySession session(engine, settings);
    // Steps before the first look, so the bot never acts on a scene that has not had a frame.
    do engine.StepFrames(1);
    while (session.Frame());
    return session.Finish();
}

int RunAutoplay(const Options& options, std::uint64_t seed, int levels,
                const std::function<void(engine::Engine&)>& startGame,
                const AutoplayFrames& frames) {
    // Headless, the lines of the levels are the output; in the window the
    // game's log shows too, as it does when a person plays.
    if (!frames) engine::Log::SetConsole(false);
    engine::EngineOptions engineOptions;
    // Finish reads the seed back from these options, so the report names the one the engine was
    // given.
    engineOptions.seed = seed;
    engine::Engine engine(engineOptions);
    engine::NullRenderBackend renderer;
    engine.SetRenderer(&renderer);
    startGame(engine);
    std::string script;
    if (!options.recordScript.empty())
        script = "# tilecairn autoplay seed " + std::to_string(seed) +
                 ": times in game seconds, positions in canvas units (1080 x 1920)\n";

    AutoplaySettings settings;
    settings.levels = levels;
    settings.lose = options.lose;
    settings.onLevel = [](const AutoplayLevel& level) {
        std::printf("%s\n", AutoplayReport::LevelLine(level).c_str());
        // Flushed per level so that progress shows at once even when the output goes to a pipe or
        // file.
        std::fflush(stdout);
    };
    // The bot appends through this pointer, so script must outlive the session; left null, nothing
    // is recorded.
    if (!options.recordScript.empty()) settings.script = &script;

    const auto wallStart = std::chrono::steady_clock::now();
    int status = 0;
    AutoplayReport report;
    if (frames) {
        AutoplaySession session(engine, settings);
        status = frames(engine, [&session] { return session.Frame(); });
        report = session.Finish("the window was closed");
    } else {
        report = PlayLevels(engine, settings);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s\n", report.Summary().c_str());
    // Wall time is the machine's, not the game's: printed, never in the report.
    std::printf("(%.2f s wall time, %.0fx real time)\n", wall,
                wall > 0 ? report.gameSeconds / wall : 0.0);

    // An empty name means the file was not asked for. A failed save sets the status to 1 but does
    // not stop the next file from being tried, and a later success does not clear it.
    const auto write = [&status](const std::string& file, std::string_view what,
                                 const std::string& text) {
        if (file.empty()) return;
        const std::string error = engine::WriteOutputFile(file, text);
        if (error.empty()) return;
        std::fprintf(stderr, "tilecairn: the %.*s was not saved: %s\n",
                     static_cast<int>(what.size()), what.data(), error.c_str());
        status = 1;
    };
    write(options.reportFile, "report", report.Json());
    write(options.recordScript, "recorded script", script);
    return status;
}

}  // namespace app
