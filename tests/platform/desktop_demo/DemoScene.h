/// @file DemoScene.h
/// A small scene of the desktop layer's own, to look at and to test the
/// window with before the game's scenes exist: a hexagon board with stacks
/// in the six tile colours, one stack to drag onto the board, and a few
/// widgets (level label, goal bar, coins, power-up buttons).
#pragma once

#include <array>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace desktop {

class DragOnPlane;

inline constexpr int kDemoColours = 6;
/// Yellow, blue, green, red, purple, white.
const std::array<engine::Color, kDemoColours>& DemoTileColours();

/// Material names the demo registers: "Tile0".."Tile5", "Cell", "CellHighlight".
inline constexpr const char* kDemoCellMaterial = "Cell";
inline constexpr const char* kDemoCellHighlightMaterial = "CellHighlight";

inline constexpr float kDemoTileHeight = 0.2f;

struct DemoStack {
    engine::GameObject* root = nullptr;
    /// Colour id of each tile, bottom first.
    std::vector<int> tiles;
};

struct DemoScene {
    engine::GameObject* camera = nullptr;
    std::vector<engine::GameObject*> cells;
    std::vector<engine::Vector3> cellCenters;  ///< top centre of each cell
    std::vector<DemoStack> boardStacks;
    DemoStack offered;  ///< the draggable stack below the board
    DragOnPlane* drag = nullptr;
    int freeCell = -1;  ///< a free cell near the middle
};

/// Registers the demo's materials and builds the scene in the running engine.
/// `stacks` stacks are spread over the board (capped by the cells), each up
/// to `maxTiles` high; `withUi` adds the widgets.
DemoScene BuildDemoScene(int stacks = 9, int maxTiles = 6, bool withUi = true);

/// World position of the centre of a stack's top face.
engine::Vector3 StackTopCenter(const DemoStack& stack);

}  // namespace desktop
