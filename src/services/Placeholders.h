/// @file Placeholders.h
/// The named places where the game may show an ad (`Corvanta::Placeholders`),
/// in a header of their own so that callers naming a placement need not
/// include the whole facade.
#pragma once

#include <string>

/// Stored as their number; the ads configuration has one entry per name.
enum class CorvantaPlaceholders {
    Default = 0,
    Menu = 1,
    Selection = 2,
    Selection1 = 3,
    Selection2 = 4,
    LevelComplete = 5,
    LevelFailed = 6,
    GamePlay = 7,
    GamePlay1 = 8,
    AdBreak = 9,
    Revive = 10,
    Reward = 11,
    SkipLevel = 12,
    Shop = 13,
};

inline constexpr int kPlaceholderCount = 14;

/// The placement's name ("LevelComplete"); a value outside the enumeration
/// reads as its number, the way the configuration lookup sees it.
std::string PlaceholderName(CorvantaPlaceholders placement);
