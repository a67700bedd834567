/// @file BoardLayouts.h
/// The board shapes of the gameplay scene as data: cells on a hexagonal
/// grid, the two lockable cells, and the alternative groups of cells that
/// start a level with a stack on them.
///
/// Geometry: neighbouring cells are exactly `kCellSpacing` apart. A stack's
/// neighbour box (half size `kNeighbourHalfExtent` across) and its collider
/// (half size `kStackColliderHalfWidth` across) are chosen so that exactly
/// the six touching cells count as neighbours at any turn of the board:
/// a neighbour's collider, whatever its turn, always reaches into the box
/// (1 − 0.7 ≤ 0.4), while a cell of the next ring never does (its nearest
/// approach to the box, √3 − 0.7·√2 ≈ 0.74, exceeds the collider's corner
/// reach 0.4·√2 ≈ 0.57).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace scenes {

inline constexpr float kCellSpacing = 1.f;
inline constexpr float kNeighbourHalfExtent = 0.7f;
inline constexpr float kStackColliderHalfWidth = 0.4f;

/// Axial coordinates on the grid: +q steps right-and-up at 30°, +r steps up
/// the screen (world +z).
struct Hex {
    int q = 0;
    int r = 0;
    bool operator==(const Hex&) const = default;
};

/// Centre of a cell relative to the board's centre.
engine::Vector3 HexToLocal(Hex h);
/// Steps between two cells (1 for neighbours).
int HexDistance(Hex a, Hex b);

struct BoardLayout {
    std::string name;
    std::vector<Hex> cells;
    Hex lock1;
    Hex lock2;
    /// Each group lists cells that get a pre-placed stack.
    std::vector<std::vector<Hex>> groups;
    /// Subtracted from every cell position so the shape sits centred.
    engine::Vector3 centre;

    /// Index of `h` in `cells`, or −1.
    int IndexOf(Hex h) const;
};

/// The layouts in the order of the level controller's list; layout 0 is
/// the tutorial's.
const std::vector<BoardLayout>& BoardLayouts();

}  // namespace scenes
