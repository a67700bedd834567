/// @file AdPlaceholders.h
/// The named places where the game may show an ad, apart from the services
/// facade so the level code can name one without compiling against it.
#pragma once

#include <string>

/// Named places where the game may show an ad; stored as their number.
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
