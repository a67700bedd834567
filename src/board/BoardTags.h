/// @file BoardTags.h
/// Tags and the physics layer by which the board tells its objects apart.
#pragma once

#include <string_view>

/// A free cell: a dragged stack may land here.
inline constexpr std::string_view kGroundTileTag = "GroundTile";
/// Every stack object.
inline constexpr std::string_view kTileHolderTag = "TileHolder";
/// Stacks standing on the board live on this layer, so only they see each
/// other as neighbours and a stack in the offer never does.
inline constexpr int kPlacedStackLayer = 15;
