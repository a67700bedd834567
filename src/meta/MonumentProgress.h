/// @file MonumentProgress.h
/// Reading the saved monument list ("MonumentProgress"): the upgrade count of
/// every monument as decimal numbers joined by ",". The monument panel and
/// the main menu read it the same way, so a damaged list looks the same in
/// both places.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Upgrades a monument can have.
inline constexpr int kMonumentMaxUpgrades = 3;

/// One count per entry of `saved`, in order. An entry that is not a whole
/// number from 0 to kMonumentMaxUpgrades (empty, a word, a sign, a fraction,
/// a number the game never writes) counts as 0 upgrades. An empty text has no
/// entries.
std::vector<int> ReadMonumentProgress(std::string_view saved);

/// The counts as the game writes them: "3,1,0".
std::string WriteMonumentProgress(const std::vector<int>& counts);
