/// @file LevelPanels.h
/// The level screen's in-level panels wired to the level controller: the
/// pause panel (resume, home, the three switches, a page of tips), the
/// remove-ads button and offer, the shop button, the level clock, and the
/// screen effects that bring these panels in.
#pragma once

#include "scenes/LevelScreen.h"

class GameManager;
class SoundController;

namespace scenes {

/// The names the bot and tests look the panels' buttons up by.
inline constexpr const char* kRemoveAdsCloseButton = "RemoveAdsCloseButton";
inline constexpr const char* kShopOpenButton = "CoinBarShopButton";
/// Seconds before the remove-ads offer's close button shows.
inline constexpr float kRemoveAdsCloseDelay = 1.0f;

/// The scene's sound controller with the pause panel's off-markers, its
/// music and vibration switches bound.
SoundController* BuildLevelSound(LevelScreen& ui);
/// Builds the panels' missing pieces and binds their buttons to `gm`
/// (after the level-end panels, whose coin it spins).
void BuildLevelPanels(LevelScreen& ui, GameManager& gm);

}  // namespace scenes
