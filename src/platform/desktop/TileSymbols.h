/// @file TileSymbols.h
/// The six symbols a tile top can print (circle, triangle, square, diamond,
/// star, cross), as convex pieces on a unit shape of radius 0.5 centred on
/// the origin (+y points away from the viewer on a tile top, up on a sprite).
/// The world renderer prints them on hex tops, the sprite painter on flying
/// tiles, so a colour reads by the same shape everywhere.
#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace desktop {

using TileSymbolPiece = std::vector<engine::Vector2>;

/// The pieces of symbol `symbol` (0 … 5); none for any other value.
const std::vector<TileSymbolPiece>& TileSymbolPieces(int symbol);

}  // namespace desktop
