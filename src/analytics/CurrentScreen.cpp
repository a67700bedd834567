/// @file CurrentScreen.cpp
#include "analytics/CurrentScreen.h"

// Maps each screen to the fixed text used in reports; the switch has no default, so compilers can
// warn when a new screen lacks a case.
std::string_view ToString(CurrentScreen screen) {
    switch (screen) {
        case CurrentScreen::PausePanel:
            return "PausePanel";
        case CurrentScreen::SettingsPanel:
            return "SettingsPanel";
        case CurrentScreen::AdBreak:
            return "AdBreak";
        case CurrentScreen::LevelCompletePanel:
            return "LevelCompletePanel";
        case CurrentScreen::LevelFailPanel:
            return "LevelFailPanel";
        case CurrentScreen::GamePlay:
            return "GamePlay";
        case CurrentScreen::ShopPanel:
            return "ShopPanel";
    }
    // Reached only by a value outside the enum, such as 7.
    return "PausePanel";
}
