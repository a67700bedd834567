/// @file GameTemplates.h
/// Templates of the gameplay scene: one tile per colour and the stack.
#pragma once

#include <vector>

#include "platform/engine/core/Prefab.h"

namespace scenes {

/// Layer of the board cells (the drag ray and taps look for cells here).
inline constexpr int kGroundLayer = 8;

/// Sizes a new stack may have: never 10 or more, so no stack clears on its own.
inline const std::vector<int> kMaxTilesArr = {2, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9};

/// The tile template of colour id `colorId` (0 yellow … 5 white).
engine::Prefab TileTemplate(int colorId);
/// All six tile templates in colour order.
std::vector<engine::Prefab> TileTemplates();
/// The stack template: TilesHolder, collider, tag "TileHolder", the spawn
/// point as child 0 and the drag-ray marker as child 1.
engine::Prefab StackTemplate();

}  // namespace scenes
