/// @file TileSymbols.cpp
#include "platform/desktop/TileSymbols.h"

#include <array>
#include <cmath>

namespace desktop {
namespace {

using Pieces = std::vector<TileSymbolPiece>;

// Builds the outlines of six symbols from corner angles and hands them out by number. Regular
// spaces corners evenly on a circle, counter-clockwise from a start angle, so four corners turned
// by 45 degrees make a square and by 0 a diamond. Star and Cross return several pieces because
// their outlines are not convex.
Pieces Regular(int corners, float radius, float turnDegrees) {
    TileSymbolPiece piece;
    for (int i = 0; i < corners; ++i) {
        const float a =
            (turnDegrees + 360.f * static_cast<float>(i) / static_cast<float>(corners)) *
            engine::kDeg2Rad;
        piece.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return {piece};
}

// Inner corners lie 36 degrees either side of each tip, so neighbouring tips share one (90 + 36 =
// 162 - 36), and core needs just one per tip.
Pieces Star(float outer, float inner) {
    Pieces star;
    TileSymbolPiece core;
    for (int i = 0; i < 5; ++i) {
        const float tip = (90.f + 72.f * static_cast<float>(i)) * engine::kDeg2Rad;
        const float half = 36.f * engine::kDeg2Rad;
        const engine::Vector2 left{inner * std::cos(tip - half), inner * std::sin(tip - half)};
        const engine::Vector2 right{inner * std::cos(tip + half), inner * std::sin(tip + half)};
        core.push_back(left);
        star.push_back({left, {outer * std::cos(tip), outer * std::sin(tip)}, right});
    }
    star.push_back(core);
    return star;
}

Pieces Cross(float length, float width) {
    return {{{-length, -width}, {length, -width}, {length, width}, {-length, width}},
            {{-width, -length}, {width, -length}, {width, length}, {-width, length}}};
}

}  // namespace

// The table is built on the first call and its order fixes the numbers; the reference stays valid
// for the program's run.
const std::vector<TileSymbolPiece>& TileSymbolPieces(int symbol) {
    static const std::array<Pieces, 6> symbols = {
        Regular(16, 0.20f, 0),  // circle
        Regular(3, 0.30f, 90),  // triangle, point up
        Regular(4, 0.31f, 45),  // square
        Regular(4, 0.31f, 0),   // diamond
        Star(0.32f, 0.13f),     // star
        Cross(0.29f, 0.08f),    // cross
    };
    static const Pieces none;
    return symbol >= 0 && symbol < static_cast<int>(symbols.size())
               ? symbols[static_cast<std::size_t>(symbol)]
               : none;
}

}  // namespace desktop
