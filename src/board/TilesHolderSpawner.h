/// @file TilesHolderSpawner.h
/// The stack offer beside the board. Until the offer is built this holds
/// only its scene data; the resolver reads `TouchDisable` from it.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"

class TilesHolderSpawner : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;
    engine::Prefab tilesHolderPrefab;
    engine::Ref<engine::GameObject> tilesHolderParent;
    int spawTilesHolCount = 0;
    /// Dragging is switched off from each drop until resolution comes to rest.
    bool TouchDisable = false;
};
