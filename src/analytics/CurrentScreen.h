/// @file CurrentScreen.h
/// The screen the player is on, set before an ad is asked for.
#pragma once

#include <string_view>

/// Stored and reported by its value, so the numbering is fixed.
enum class CurrentScreen {
    PausePanel = 0,
    SettingsPanel = 1,
    AdBreak = 2,
    LevelCompletePanel = 3,
    LevelFailPanel = 4,
    GamePlay = 5,
    ShopPanel = 6,
};

/// The value's name, as analytics send it.
std::string_view ToString(CurrentScreen screen);
