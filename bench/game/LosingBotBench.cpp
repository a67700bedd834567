/// @file LosingBotBench.cpp
/// How surely `--lose` loses: the losing bot plays each of levels 1–15 once
/// per seed 1–8 (120 runs) from a store set to that level, and the counters
/// say how many runs ended on the fail panel and how long a run takes.
/// `--benchmark_filter=LosingBot` runs it alone; the runs that were not lost
/// are named in the label.
#include <benchmark/benchmark.h>

#include <string>

#include "common/AutoplayRun.h"
#include "platform/engine/core/Log.h"

namespace {

constexpr int kFirstLevel = 1, kLastLevel = 15;
constexpr std::uint64_t kSeeds = 8;

/// The losing bot's result on one level from a fresh store.
std::string LoseOnce(int level, std::uint64_t seed) {
    app::AutoplaySettings settings;
    settings.lose = true;
    const app::AutoplayReport report = PlayFresh(seed, level, settings);
    return report.levels.empty() ? "none" : report.levels[0].result;
}

void BM_LosingBotLosesLevelsOneToFifteen(benchmark::State& state) {
    engine::Log::SetConsole(false);
    int runs = 0, lost = 0;
    std::string notLost;
    for (auto _ : state) {
        runs = lost = 0;
        notLost.clear();
        for (int level = kFirstLevel; level <= kLastLevel; ++level)
            for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
                const std::string result = LoseOnce(level, seed);
                ++runs;
                if (result == "failed")
                    ++lost;
                else
                    notLost += " level " + std::to_string(level) + " seed " + std::to_string(seed) +
                               " " + result + ";";
            }
    }
    state.counters["runs"] = runs;
    state.counters["lost"] = lost;
    state.counters["s_per_run"] = benchmark::Counter(
        runs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(notLost.empty() ? "every run lost" : "not lost:" + notLost);
}
BENCHMARK(BM_LosingBotLosesLevelsOneToFifteen)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
