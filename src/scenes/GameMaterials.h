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
/// Each colour also sits on its own step of lightness (CIE L* about 96, 84,
/// 67, 55, 43 and 29 for white, yellow, blue, green, purple and red), and
/// keeps a step of at least 10 under simulated protanopia, deuteranopia and
/// tritanopia, so the colours read apart without telling hues apart.
inline constexpr std::array<engine::Color, kTileColorCount> kTileColors = {{
    {0.98f, 0.80f, 0.18f, 1},  // yellow
    {0.28f, 0.66f, 1.00f, 1},  // blue
    {0.32f, 0.57f, 0.37f, 1},  // green
    {0.50f, 0.14f, 0.17f, 1},  // red
    {0.51f, 0.30f, 0.69f, 1},  // purple
    {0.95f, 0.95f, 0.97f, 1},  // white
}};
/// How much of a tile shows through while the swipe previews it.
inline constexpr float kPreviewAlpha = 0.4f;

inline constexpr std::string_view kGround = "GroundNormal";
inline constexpr std::string_view kGroundSelected = "GroundSelected";

/// Registers every look above with the material library.
void RegisterGameMaterials();

}  // namespace scenes
