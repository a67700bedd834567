/// @file TilesHolderSpawner.h
/// The stack offer beside the board: one new stack at each spawn point, and
/// the next set only once every stack of the current one has left the offer.
/// It also reports the level start and owns `TouchDisable`.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/time/Scheduler.h"

class TilesHolder;

class TilesHolderSpawner : public engine::Component {
public:
    /// One offered stack per entry, in list order.
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;
    engine::Prefab tilesHolderPrefab;
    engine::Ref<engine::GameObject> tilesHolderParent;
    /// Offered stacks not yet dropped (or thrown away).
    int spawTilesHolCount = 0;
    /// Dragging is switched off from each drop until resolution comes to
    /// rest, and a new set becomes draggable only a second after it appears.
    bool TouchDisable = false;

    /// Game seconds between offering a set and its stacks becoming draggable
    /// when `TouchDisable` is set.
    static constexpr double kTileControllerDelay = 1.0;

    void Start() override;

    /// Offers a new set, one stack per spawn point.
    void SpawnTileHolders();
    /// Gives every offered stack that has none its drag component.
    void AddTileControllers();
    /// One stack has left the offer; the last one brings a new set.
    void DecreaseTileHolderCount();
    /// Throws the undropped stacks away and offers a new set.
    void ResetTileHolders();
    /// The drop of `stack` takes it out of the offer. Only a stack still on
    /// offer counts, so a stack leaves exactly once; false otherwise.
    bool TakeFromOffer(const TilesHolder& stack);

    /// The stacks on offer and not yet dropped, in spawn-point order (an
    /// entry reads null once its object is gone).
    const std::vector<engine::Ref<TilesHolder>>& offeredTileHolders() const { return offered_; }

private:
    void AddTileControllersLater();

    std::vector<engine::Ref<TilesHolder>> offered_;
    engine::CallHandle addControllers_;
};
