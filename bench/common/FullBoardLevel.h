/// @file FullBoardLevel.h
/// The game scene at its busiest, for the benchmarks that measure a frame of
/// it: every cell of the largest layout holds a stack of 6 to 9 tiles, three
/// stacks are on offer and cleared tiles are flying to the goal bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/AlreadyTilesSpawner.h"
#include "board/BoardTags.h"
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
#include "platform/sdk/AnalyticsLog.h"
#include "scenes/GameTemplates.h"
#include "scenes/Scenes.h"

namespace bench {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr double kFrameBudgetMicros = 1e6 / 60.0;
inline constexpr const char* kFullBoardLabel =
    "37 cells with 6-9 tiles each, 3 on offer, flights in the air";

/// A level 1 on the 37-cell hexagon, filled to the last cell, with the
/// intro over and the first flights sent. Owns the engine and the store.
class FullBoardLevel {
public:
    FullBoardLevel() {
        engine::Log::SetConsole(false);
        sdk::AnalyticsLog::ClearRecorded();
        DevMode::SetEnabled(false);
        // Level 1 locks no cell; the first seed that picks the 37-cell hexagon.
        for (std::uint64_t seed = 1;; ++seed) {
            engine_.reset();
            engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 1);
            engine::ProcessState::ResetAll();
            engine::EngineOptions options;
            options.seed = seed;
            engine_ = std::make_unique<engine::Engine>(options);
            engine_->SetRenderer(&nullRenderer_);
            RegisterGameScenes(engine_->scenes());
            engine_->scenes().LoadSceneImmediate(GameManager::kGameSceneName);
            if (GameManager::instance->alreadyTilesSpawner->tileBaseIndex == 0) break;
        }
        GameManager& gm = *GameManager::instance;
        while (!gm.touchActive && engine_->time().time < 15) engine_->Step(kFrame);

        for (TilesHolder* stack : engine_->world().FindObjectsOfType<TilesHolder>(true)) {
            if (!stack->groundTile) continue;
            stack->groundTile->SetTag(std::string(kGroundTileTag));
            engine::Destroy(&stack->gameObject());
        }
        engine_->Step(kFrame);
        for (size_t k = 0; k < gm.Tiles.size(); ++k) {
            const int size = 6 + static_cast<int>(k % 4);
            std::vector<int> colours;
            for (int t = 0; t < size; ++t)
                colours.push_back(t < size / 2 ? int(k % 5) : int((k + 2) % 6));
            PlaceStack(*gm.Tiles[k], colours);
        }
        SendFlights(0);
        engine_->StepFrames(30);
    }
    ~FullBoardLevel() {
        engine_.reset();
        engine::ProcessState::ResetAll();
    }
    FullBoardLevel(const FullBoardLevel&) = delete;
    FullBoardLevel& operator=(const FullBoardLevel&) = delete;

    engine::Engine& engine() { return *engine_; }

    /// Sends three cleared runs on their five-second flight to the goal bar;
    /// they count nothing, so the level never ends while measured.
    void SendFlights(int round) {
        if (!MovingTileAnimation::instance) return;
        const GameManager& gm = *GameManager::instance;
        for (int k = 0; k < 3; ++k) {
            const auto& cell =
                gm.Tiles[static_cast<size_t>((round * 7 + k * 11) % gm.Tiles.size())];
            MovingTileAnimation::instance->SpawnCoins(cell->transform().position(), (round + k) % 6,
                                                      0);
        }
    }

private:
    /// A stack of `colours` (bottom first) standing on `cell`, as a drop leaves it.
    static void PlaceStack(engine::GameObject& cell, const std::vector<int>& colours) {
        engine::GameObject* object = engine::Instantiate(
            scenes::StackTemplate(), cell.transform().position() + engine::Vector3{0, 0.25f, 0},
            engine::Quaternion{}, &cell);
        auto* stack = object->GetComponent<TilesHolder>();
        for (int c : colours) {
            engine::GameObject* tile = engine::Instantiate(
                stack->tilesPrefabs[static_cast<size_t>(c)],
                stack->spawnPoint->transform().position(), engine::Quaternion{}, object);
            stack->tiles.emplace_back(tile->GetComponent<Tile>());
            stack->IncreaseYSpawnPointYPos();
        }
        stack->colorId = colours.front();
        stack->groundTile = &cell;
        object->SetLayer(kPlacedStackLayer);
        cell.SetTag(engine::kUntagged);
    }

    engine::ScopedMemoryPrefs prefs_;
    engine::NullRenderBackend nullRenderer_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
