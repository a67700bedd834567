/// @file GameFrameBench.cpp
/// Cost of one engine frame of the game scene at its busiest: every cell of
/// the largest layout holds a stack of 6 to 9 tiles, three stacks are on
/// offer and cleared tiles are flying to the goal bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/TilesHolder.h"
#include "common/FullBoardLevel.h"

namespace {

void BM_GameFrameFullBoard(benchmark::State& state) {
    bench::FullBoardLevel level;
    engine::Engine& engine = level.engine();

    std::vector<double> micros;
    micros.reserve(1 << 16);
    int frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(bench::kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        if (++frames % 100 == 0) {
            state.PauseTiming();
            level.SendFlights(frames / 100);
            state.ResumeTiming();
        }
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2),
                     micros.end());
    const double median = micros[micros.size() / 2];
    state.counters["median_us"] = median;
    state.counters["share_of_16.7ms_%"] = 100 * median / bench::kFrameBudgetMicros;
    state.counters["stacks"] =
        static_cast<double>(engine.world().FindObjectsOfType<TilesHolder>().size());
    state.SetLabel(bench::kFullBoardLabel);
}
BENCHMARK(BM_GameFrameFullBoard)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
