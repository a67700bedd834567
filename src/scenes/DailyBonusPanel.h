/// @file DailyBonusPanel.h
/// Scene data of the main menu's daily bonus: the row of days, the claim
/// and close buttons, the menu button that opens it, and the persistent
/// object that measures the time since the last claim.
#pragma once

#include <string_view>

#include "platform/engine/core/GameObject.h"

class DailyBonus;

namespace scenes {

// The names the bot and the tests find the panel's parts by.
inline constexpr std::string_view kDailyBonusPanelName = "DailyBonusPanel";
inline constexpr std::string_view kDailyClaimButtonName = "DailyClaimButton";
inline constexpr std::string_view kDailyBonusCloseButtonName = "DailyBonusCloseButton";

/// Builds the panel under the menu's `popUps` and its opening button on `page`.
DailyBonus& BuildDailyBonusPanel(engine::GameObject* popUps, engine::GameObject* page);

}  // namespace scenes
