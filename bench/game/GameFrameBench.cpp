/// @file GameFrameBench.cpp
/// Cost of one engine frame of the game scene at its busiest: every cell of
/// the largest layout holds a stack of 6 to 9 tiles, three stacks are on
/// offer and cleared tiles are flying to the goal bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocationCount.h"
#include "analytics/FirebaseManager.h"
#include "board/AlreadyTilesSpawner.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/MovingTileAnimation.h"
#include "board/Tile.h"
#include "board/TilesHolder.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/GameTemplates.h"
#include "scenes/Scenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFrameBudgetMicros = 1e6 / 60.0;

/// A stack of `colours` (bottom first) standing on `cell`, as a drop leaves it.
void PlaceStack(engine::GameObject& cell, const std::vector<int>& colours) {
    engine::GameObject* object = engine::Instantiate(
        scenes::StackTemplate(), cell.transform().position() + engine::Vector3{0, 0.25f, 0},
        engine::Quaternion{}, &cell);
    auto* stack = object->GetComponent<TilesHolder>();
    for (int c : colours) {
        engine::GameObject* tile = engine::Instantiate(stack->tilesPrefabs[static_cast<size_t>(c)],
                                                       stack->spawnPoint->transform().position(),
                                                       engine::Quaternion{}, object);
        stack->tiles.emplace_back(tile->GetComponent<Tile>());
        stack->IncreaseYSpawnPointYPos();
    }
    stack->colorId = colours.front();
    stack->groundTile = &cell;
    object->SetLayer(kPlacedStackLayer);
    cell.SetTag(engine::kUntagged);
}

/// Sends three cleared runs on their five-second flight to the goal bar;
/// they count nothing, so the level never ends while measured.
void SendFlights(const GameManager& gm, int round) {
    if (!MovingTileAnimation::instance) return;
    for (int k = 0; k < 3; ++k) {
        const auto& cell = gm.Tiles[static_cast<size_t>((round * 7 + k * 11) % gm.Tiles.size())];
        MovingTileAnimation::instance->SpawnCoins(cell->transform().position(), (round + k) % 6, 0);
    }
}

void BM_GameFrameFullBoard(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::ScopedMemoryPrefs prefs;
    FirebaseManager::Instance().Clear();
    DevMode::SetEnabled(false);
    // Level 1 locks no cell; the first seed that picks the 37-cell hexagon.
    std::unique_ptr<engine::Engine> engine;
    engine::NullRenderBackend renderer;
    for (std::uint64_t seed = 1;; ++seed) {
        engine.reset();
        engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 1);
        engine::ProcessState::ResetAll();
        engine::EngineOptions options;
        options.seed = seed;
        engine = std::make_unique<engine::Engine>(options);
        engine->SetRenderer(&renderer);
        RegisterGameScenes(engine->scenes());
        engine->scenes().LoadSceneImmediate(GameManager::kGameSceneName);
        if (GameManager::instance->alreadyTilesSpawner->tileBaseIndex == 0) break;
    }
    GameManager& gm = *GameManager::instance;
    while (!gm.touchActive && engine->time().time < 15) engine->Step(kFrame);

    for (TilesHolder* stack : engine->world().FindObjectsOfType<TilesHolder>(true)) {
        if (!stack->groundTile) continue;
        stack->groundTile->SetTag(std::string(kGroundTileTag));
        engine::Destroy(&stack->gameObject());
    }
    engine->Step(kFrame);
    for (size_t k = 0; k < gm.Tiles.size(); ++k) {
        const int size = 6 + static_cast<int>(k % 4);
        std::vector<int> colours;
        for (int t = 0; t < size; ++t)
            colours.push_back(t < size / 2 ? int(k % 5) : int((k + 2) % 6));
        PlaceStack(*gm.Tiles[k], colours);
    }
    SendFlights(gm, 0);
    engine->StepFrames(30);

    std::vector<double> micros;
    micros.reserve(1 << 16);
    int frames = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        engine->Step(kFrame);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        allocations += bench::Allocations() - allocationsBefore;
        if (++frames % 100 == 0) {
            state.PauseTiming();
            SendFlights(gm, frames / 100);
            state.ResumeTiming();
        }
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2),
                     micros.end());
    const double median = micros[micros.size() / 2];
    state.counters["median_us"] = median;
    state.counters["share_of_16.7ms_%"] = 100 * median / kFrameBudgetMicros;
    // Starting the flights is left out (it makes their tiles); flying is not.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["stacks"] =
        static_cast<double>(engine->world().FindObjectsOfType<TilesHolder>().size());
    state.SetLabel("37 cells with 6-9 tiles each, 3 on offer, flights in the air");
    engine.reset();
    engine::ProcessState::ResetAll();
}
// A level in play between moves: the starting stacks stand, nothing flies,
// nobody touches. Such a frame should allocate nothing at all.
void BM_GameFrameIdleAllocations(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::ScopedMemoryPrefs prefs;
    FirebaseManager::Instance().Clear();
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
    while (!gm.touchActive && engine->time().time < 15) engine->Step(kFrame);
    engine->StepFrames(120);

    constexpr int kFrames = 300;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::Allocations();
        for (int f = 0; f < kFrames; ++f) engine->Step(kFrame);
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
