/// @file BoardLayouts.cpp
#include "scenes/BoardLayouts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace scenes {
namespace {

// Adjacent columns are offset by half a cell, so this width keeps diagonal neighbours one spacing
// apart: √(0.75 + 0.25) = 1.
constexpr float kColumnStep = 0.8660254f;  // √3 / 2

// The q and r ranges alone span a slanted square; the limit on q + r cuts off two opposite
// corners. For radius 3 that leaves 37 of 49 cells.
std::vector<Hex> HexagonCells(int radius) {
    std::vector<Hex> cells;
    for (int q = -radius; q <= radius; ++q)
        for (int r = -radius; r <= radius; ++r)
            if (std::abs(q + r) <= radius) cells.push_back({q, r});
    return cells;
}

/// Five columns of six cells; alternate columns sit half a cell higher.
Hex RectangleCell(int column, int row) {
    // Integer division rounds toward zero, so negative columns need the adjustment to round down.
    // Column -1 gives -1, not 0, and its row 0 becomes r = -2 at height -2.5, level with row 0 of
    // column 1.
    const int floorHalf = column >= 0 ? column / 2 : (column - 1) / 2;
    return {column, row - 3 - floorHalf};
}

std::vector<Hex> RectangleCells() {
    std::vector<Hex> cells;
    for (int column = -2; column <= 2; ++column)
        for (int row = 0; row < 6; ++row) cells.push_back(RectangleCell(column, row));
    return cells;
}

/// A triangle of side 7 pointing right.
std::vector<Hex> TriangleCells() {
    std::vector<Hex> cells;
    // Column -2 has seven cells and each later column one fewer, down to the single cell (4, -2):
    // 28 in all.
    for (int q = -2; q <= 4; ++q)
        for (int r = -2; r <= 4; ++r)
            if (q + r <= 2) cells.push_back({q, r});
    return cells;
}

// Adds six tips to the 19 cells of a radius-2 hexagon. Each tip is three steps from the middle and
// touches one cell of the hexagon, as (3, 0) touches (2, 0).
std::vector<Hex> FlowerCells() {
    std::vector<Hex> cells = HexagonCells(2);
    for (Hex tip : {Hex{3, 0}, Hex{0, 3}, Hex{-3, 3}, Hex{-3, 0}, Hex{0, -3}, Hex{3, -3}})
        cells.push_back(tip);
    return cells;
}

// Takes the midpoint between the outermost cell centres, not their average, so a side with more
// cells does not pull it over. The triangle's columns run from -2 to 4, which puts its centre one
// column step right of the origin.
engine::Vector3 BoundsCentre(const std::vector<Hex>& cells) {
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (Hex h : cells) {
        const engine::Vector3 p = HexToLocal(h);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    return {(minX + maxX) / 2, 0, (minZ + maxZ) / 2};
}

BoardLayout Make(std::string name, std::vector<Hex> cells, Hex lock1, Hex lock2,
                 std::vector<std::vector<Hex>> groups) {
    BoardLayout layout{std::move(name), std::move(cells), lock1, lock2, std::move(groups), {}};
    // Reads the cells from the layout because the parameter has already been moved from.
    layout.centre = BoundsCentre(layout.cells);
    return layout;
}

// The order of the calls fixes each layout's index, so a new shape belongs at the end. Cells in
// the groups must belong to the shape, and no group here uses either of its layout's lock cells.
std::vector<BoardLayout> BuildLayouts() {
    std::vector<BoardLayout> layouts;
    layouts.push_back(Make("Hexagon", HexagonCells(3), {3, -3}, {-3, 3},
                           {{{0, 0}, {2, -1}, {-2, 1}, {1, 1}},
                            {{0, -2}, {-2, 0}, {2, 0}, {0, 2}},
                            {{1, -2}, {-1, 2}, {-2, -1}, {2, 1}, {0, -3}}}));
    layouts.push_back(Make("Flower", FlowerCells(), {0, 3}, {0, -3},
                           {{{0, 0}, {2, -1}, {-2, 1}},
                            {{1, 1}, {-1, -1}, {3, -3}, {-3, 3}},
                            {{0, -2}, {0, 2}, {2, 0}, {-2, 0}}}));
    layouts.push_back(
        Make("Rectangle", RectangleCells(), RectangleCell(-2, 5), RectangleCell(2, 0),
             {{RectangleCell(-1, 1), RectangleCell(1, 1), RectangleCell(0, 3), RectangleCell(-2, 3),
               RectangleCell(2, 4)},
              {RectangleCell(0, 0), RectangleCell(-2, 1), RectangleCell(2, 2), RectangleCell(0, 5)},
              {RectangleCell(-1, 4), RectangleCell(1, 3), RectangleCell(0, 1)}}));
    layouts.push_back(Make("Triangle", TriangleCells(), {4, -2}, {-2, 4},
                           {{{0, 0}, {2, -2}, {-2, 2}, {-1, -1}},
                            {{1, 0}, {-1, 1}, {0, -2}, {-2, 0}},
                            {{1, 1}, {-2, -1}, {3, -2}, {-1, 3}}}));
    return layouts;
}

}  // namespace

// Each step in q also raises the cell by half a spacing, so (2, -1) lies at height -1 + 1 = 0. The
// layout's centre is not subtracted here.
engine::Vector3 HexToLocal(Hex h) {
    return {kColumnStep * kCellSpacing * static_cast<float>(h.q), 0,
            kCellSpacing * (static_cast<float>(h.r) + 0.5f * static_cast<float>(h.q))};
}

// The sum term matters when q and r change in the same direction: (0, 0) to (1, 1) is two steps,
// although each coordinate differs by one.
int HexDistance(Hex a, Hex b) {
    const int dq = a.q - b.q;
    const int dr = a.r - b.r;
    return std::max({std::abs(dq), std::abs(dr), std::abs(dq + dr)});
}

int BoardLayout::IndexOf(Hex h) const {
    const auto it = std::find(cells.begin(), cells.end(), h);
    return it == cells.end() ? -1 : static_cast<int>(it - cells.begin());
}

// The list is built on the first call and then shared, so references into it stay valid for the
// rest of the run.
const std::vector<BoardLayout>& BoardLayouts() {
    static const std::vector<BoardLayout> layouts = BuildLayouts();
    return layouts;
}

}  // namespace scenes
