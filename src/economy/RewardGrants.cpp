/// @file RewardGrants.cpp
#include "economy/RewardGrants.h"

#include <algorithm>
#include <climits>

#include "economy/Preferences.h"

namespace RewardGrants {

// Adds power-ups to the stored counts, then runs powerUpsChanged if it is set, even when no amount
// was positive.
void GrantPowerUps(int hammer, int swipe, int reset) {
    const std::pair<const IntPrefKey*, int> grants[] = {{&Preferences::kHammer, hammer},
                                                        {&Preferences::kSwipe, swipe},
                                                        {&Preferences::kReset, reset}};
    for (const auto& [key, amount] : grants) {
        if (amount <= 0) continue;
        // Added as long long because an int sum could overflow: 2147483647 + 1 is stored as
        // 2147483647.
        const long long sum = static_cast<long long>(Preferences::Get(*key)) + amount;
        Preferences::Set(*key, static_cast<int>(std::min<long long>(sum, INT_MAX)));
    }
    const std::function<void()>& changed = powerUpsChanged;
    if (changed) changed();
}

}  // namespace RewardGrants
