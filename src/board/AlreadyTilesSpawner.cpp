/// @file AlreadyTilesSpawner.cpp
#include "board/AlreadyTilesSpawner.h"

#include <string>

#include "board/BoardContext.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/TileController.h"
#include "board/TilesHolder.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/World.h"

// The group is chosen at once, while the arguments are evaluated; only the placing is spread over
// frames. In the tutorial nothing is pre-placed.
void AlreadyTilesSpawner::Start() {
    if (BoardContext::InTutorial()) return;
    StartSequence(CorotineSpawnTiles(GettingMainSpawnPointGroupFromOuter()));
}

// Picks one of the current layout's groups at random and returns a copy. An empty group makes the
// sequence place nothing.
AlreadyTilesSpawner::SpawnPointGroup AlreadyTilesSpawner::GettingMainSpawnPointGroupFromOuter() {
    // Scene data must give every layout a group; a level without one starts
    // with an empty board rather than crashing.
    if (tileBaseIndex < 0 || tileBaseIndex >= static_cast<int>(levelsData.size()) ||
        levelsData[static_cast<size_t>(tileBaseIndex)].listOfSpawnPointGroups.empty()) {
        engine::Log::Error("No pre-placed cell groups for layout " + std::to_string(tileBaseIndex));
        return {};
    }
    const auto& groups = levelsData[static_cast<size_t>(tileBaseIndex)].listOfSpawnPointGroups;
    return groups[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(groups.size())))];
}

// Takes the group by value on purpose: the sequence suspends between cells, and a reference to the
// temporary passed by Start would dangle after the first wait.
engine::Sequence AlreadyTilesSpawner::CorotineSpawnTiles(SpawnPointGroup spawnPointGroup) {
    // Lists the whole group before anything is placed, null entries included.
    for (size_t n = 0; n < spawnPointGroup.spawnPoints.size(); ++n) {
        const auto& cell = spawnPointGroup.spawnPoints[n];
        engine::Log::Info("Tile " + std::to_string(n) + " : " + (cell ? cell->name() : "null"));
    }
    for (const engine::Ref<engine::GameObject>& cell : spawnPointGroup.spawnPoints) {
        if (!cell) continue;
        // Counted after the null check, so an empty entry uses up no number in the stack names.
        ++i;
        const engine::Vector3 at = cell->transform().position() + engine::Vector3{0, 0.25f, 0};
        engine::GameObject* copy =
            engine::Instantiate(tileHolderPrefab, at, engine::Quaternion{}, cell.get());
        copy->SetName("Tile Holder" + std::to_string(i));
        // Held as a Ref because the stack has to be checked again after the wait.
        const engine::Ref<engine::GameObject> stackObject(copy);
        // One wait per live cell: a group of five is placed over five frames, and each copy is set
        // up only after its wait.
        co_await engine::NextFrame();
        // Stack or cell may have been destroyed during the wait; the rest of the group still goes
        // on.
        if (!stackObject || !cell) continue;
        if (TilesHolder* stack = stackObject->GetComponent<TilesHolder>()) {
            stack->SetEnabled(true);
            // The stack is told its cell before SetTileHolder runs.
            stack->groundTile = cell;
            stack->SetTileHolder(false);
        }
        // A pre-placed stack gives up its TileController and moves to the placed layer, while its
        // cell is marked occupied and loses its tag. These steps belong together, so that stack
        // and cell agree that the place is taken.
        if (auto* drag = stackObject->GetComponent<TileController>()) engine::Destroy(drag);
        stackObject->SetLayer(kPlacedStackLayer);
        if (auto* ground = cell->GetComponent<GroundTile>()) ground->isOccupied = true;
        cell->SetTag(engine::kUntagged);
    }
}
