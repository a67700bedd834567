/// @file GameMaterials.h
/// The looks of the gameplay scene: six tile colours (each with a faint
/// preview twin), the normal and highlighted cell.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/core/Math.h"

namespace scenes {

/// Tile colours in colour-id order: yellow, blue, green, red, purple, white.
inline constexpr int kTileColorCount = 6;
inline constexpr std::array<std::string_view, kTileColorCount> kTileNames = {
    "TileYellow", "TileBlue", "TileGreen", "TileRed", "TilePurple", "TileWhite"};
inline constexpr std::array<std::string_view, kTileColorCount> kTilePreviewNames = {
    "TileYellowPreview", "TileBluePreview",   "TileGreenPreview",
    "TileRedPreview",    "TilePurplePreview", "TileWhitePreview"};
inline constexpr std::array<engine::Color, kTileColorCount> kTileColors = {{
    {0.98f, 0.80f, 0.18f, 1},  // yellow
    {0.20f, 0.52f, 0.96f, 1},  // blue
    {0.30f, 0.78f, 0.36f, 1},  // green
    {0.93f, 0.27f, 0.27f, 1},  // red
    {0.62f, 0.36f, 0.90f, 1},  // purple
    {0.95f, 0.95f, 0.97f, 1},  // white
}};
/// How much of a tile shows through while the swipe previews it.
inline constexpr float kPreviewAlpha = 0.4f;

inline constexpr std::string_view kGround = "GroundNormal";
inline constexpr std::string_view kGroundSelected = "GroundSelected";

/// Registers every look above with the material library.
void RegisterGameMaterials();

}  // namespace scenes
