/// @file AutoplayBench.cpp
/// How much faster than real time the game plays itself headless: the bot
/// plays 20 levels from a fresh store (the tutorial first) on the real
/// scenes with the null renderer, one core, fixed frame time.
#include <benchmark/benchmark.h>

#include "app/Autoplay.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kLevels = 20;
constexpr std::uint64_t kSeed = 11;

void BM_AutoplayTimeCompression(benchmark::State& state) {
    engine::Log::SetConsole(false);
    double gameSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        engine::ScopedMemoryPrefs prefs;
        engine::ProcessState::ResetAll();
        DevMode::SetEnabled(false);
        {
            engine::EngineOptions options;
            options.seed = kSeed;
            engine::Engine engine(options);
            engine::NullRenderBackend renderer;
            engine.SetRenderer(&renderer);
            RegisterGameScenes(engine.scenes());
            engine.scenes().LoadSceneImmediate(GameManager::kGameSceneName);
            app::AutoplaySettings settings;
            settings.levels = kLevels;
            const app::AutoplayReport report = app::PlayLevels(engine, settings);
            gameSeconds += report.gameSeconds;
            won += report.Count("won");
        }
        engine::ProcessState::ResetAll();
    }
    // Game seconds played per second of wall time.
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.SetLabel("20 levels, seed 11");
}
BENCHMARK(BM_AutoplayTimeCompression)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
