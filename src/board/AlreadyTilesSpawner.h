/// @file AlreadyTilesSpawner.h
/// The stacks a level starts with: for the chosen layout, one of its
/// alternative cell groups gets a random stack on every cell, one per frame.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/time/Sequence.h"

class AlreadyTilesSpawner : public engine::Component {
public:
    struct SpawnPointGroup {
        std::vector<engine::Ref<engine::GameObject>> spawnPoints;
    };
    /// The alternative starting arrangements of one layout.
    struct LevelsShape {
        std::vector<SpawnPointGroup> listOfSpawnPointGroups;
    };

    /// One entry per layout, in the order of the level controller's layouts.
    std::vector<LevelsShape> levelsData;
    /// Index of the chosen layout (set by the level set-up).
    int tileBaseIndex = 0;
    engine::Prefab tileHolderPrefab;
    /// Running number in the names of the created stacks.
    int i = 0;

    void Start() override;

    /// One group of the chosen layout, drawn uniformly.
    SpawnPointGroup GettingMainSpawnPointGroupFromOuter();
    engine::Sequence CorotineSpawnTiles(SpawnPointGroup spawnPointGroup);
};
