/// @file AdPlaceholders.h
/// The named places where the game may show an ad, apart from the services
/// facade so the level code can name one without compiling against it.
#pragma once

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
