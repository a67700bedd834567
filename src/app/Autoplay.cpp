/// @file Autoplay.cpp
#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/Bot.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/OutputFile.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/media/RenderBackend.h"

namespace app {

AutoplayReport PlayLevels(engine::Engine& engine, const AutoplaySettings& settings) {
    Bot bot(engine, settings);
    // However the levels go, the run ends: each level is capped, and so is
    // the time between one level's end and the next one's start.
    const double cap = (settings.levelTimeCap + 120) * (settings.levels + 1);
    while (!bot.done() && !engine.quitRequested()) {
        engine.StepFrames(1);
        bot.Frame();
        if (engine.time().time > cap) break;
    }
    AutoplayReport report = bot.TakeReport();
    report.seed = engine.options().seed;
    return report;
}

int RunAutoplay(const Options& options, std::uint64_t seed, int levels,
                const std::function<void(engine::Engine&)>& startGame) {
    engine::Log::SetConsole(false);
    engine::EngineOptions engineOptions;
    engineOptions.seed = seed;
    engine::Engine engine(engineOptions);
    engine::NullRenderBackend renderer;
    engine.SetRenderer(&renderer);
    startGame(engine);
    std::string script;
    if (!options.recordScript.empty()) {
        // The window sets its size before its first frame, after the scene
        // is built; so does the run whose script it replays.
        engine::Screen::SetSize(kScriptScreenWidth, kScriptScreenHeight);
        script = "# tilecairn autoplay seed " + std::to_string(seed) + ", window " +
                 std::to_string(kScriptScreenWidth) + "x" + std::to_string(kScriptScreenHeight) +
                 ", times in game seconds\n";
    }

    AutoplaySettings settings;
    settings.levels = levels;
    settings.lose = options.lose;
    settings.onLevel = [](const AutoplayLevel& level) {
        std::printf("%s\n", AutoplayReport::LevelLine(level).c_str());
        std::fflush(stdout);
    };
    if (!options.recordScript.empty()) settings.script = &script;

    const auto wallStart = std::chrono::steady_clock::now();
    const AutoplayReport report = PlayLevels(engine, settings);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s\n", report.Summary().c_str());
    // Wall time is the machine's, not the game's: printed, never in the report.
    std::printf("(%.2f s wall time, %.0fx real time)\n", wall,
                wall > 0 ? report.gameSeconds / wall : 0.0);

    int status = 0;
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
