/// @file GameFrameBench.cpp
/// Cost of one engine frame of the game scene at its busiest: every cell of
/// the largest layout holds a stack of 6 to 9 tiles, three stacks are on
/// offer and cleared tiles are flying to the goal bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocationCount.h"
#include "board/TilesHolder.h"
#include "common/FullBoardLevel.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsLog.h"
#include "scenes/Scenes.h"

namespace {

void BM_GameFrameFullBoard(benchmark::State& state) {
    bench::FullBoardLevel level;
    engine::Engine& engine = level.engine();

    std::vector<double> micros;
    micros.reserve(1 << 16);
    int frames = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        engine.Step(bench::kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        allocations += bench::Allocations() - allocationsBefore;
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
    // Starting the flights is left out (it makes their tiles); flying is not.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["stacks"] =
        static_cast<double>(engine.world().FindObjectsOfType<TilesHolder>().size());
    state.SetLabel(bench::kFullBoardLabel);
}
// A level in play between moves: the starting stacks stand, nothing flies,
// nobody touches. Such a frame should allocate nothing at all.
void BM_GameFrameIdleAllocations(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::ScopedMemoryPrefs prefs;
    sdk::AnalyticsLog::ClearRecorded();
    DevMode::SetEnabled(false);
    engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 1);
    engine::ProcessState::ResetAll();
    engine::NullRenderBackend renderer;
    engine::EngineOptions options;
    options.seed = 7;
    auto engine = std::make_unique<engine::Engine>(options);
    engine->SetRenderer(&renderer);
    RegisterGameScenes(engine->scenes());
    engine->scenes().LoadSceneImmediate(GameManager::kGameSceneName);
    GameManager& gm = *GameManager::instance;
    while (!gm.touchActive && engine->time().time < 15) engine->Step(bench::kFrame);
    engine->StepFrames(120);

    constexpr int kFrames = 300;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::Allocations();
        for (int f = 0; f < kFrames; ++f) engine->Step(bench::kFrame);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (kFrames * static_cast<double>(state.iterations()));
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["stacks"] =
        static_cast<double>(engine->world().FindObjectsOfType<TilesHolder>().size());
    state.counters["in_play"] = gm.touchActive ? 1 : 0;
    state.SetLabel("level 2, 300 frames after the start, nothing moving");
    engine.reset();
    engine::ProcessState::ResetAll();
}
BENCHMARK(BM_GameFrameIdleAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_GameFrameFullBoard)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
