/// @file RewardGrants.h
/// Power-up rewards of the main menu (daily bonus, spin wheel): written to
/// the stored counts at once, so a reward is never lost because no
/// controller is there to take it, and the live menu's labels follow.
#pragma once

#include <functional>

#include "platform/engine/core/ProcessState.h"

namespace RewardGrants {

/// Called after every grant; the main menu sets it to refresh its labels.
inline engine::ProcessWide<std::function<void()>> powerUpsChanged{std::function<void()>{}};

/// Adds to "Hammer", "Swipe" and "Reset" (negative amounts are ignored;
/// counts stop at the largest int).
void GrantPowerUps(int hammer, int swipe, int reset);

}  // namespace RewardGrants
