/// @file AutoplayBench.cpp
/// How much faster than real time the game plays itself headless: the bot
/// plays 20 levels from a fresh store (the tutorial first) on the real
/// scenes with the null renderer, one core, fixed frame time.
#include <benchmark/benchmark.h>

#include "common/AutoplayRun.h"
#include "platform/engine/core/Log.h"

namespace {

constexpr int kLevels = 20;
constexpr std::uint64_t kSeed = 11;

void BM_AutoplayTimeCompression(benchmark::State& state) {
    engine::Log::SetConsole(false);
    double gameSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        app::AutoplaySettings settings;
        settings.levels = kLevels;
        const app::AutoplayReport report = PlayFresh(kSeed, 0, settings);
        gameSeconds += report.gameSeconds;
        won += report.Count("won");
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
