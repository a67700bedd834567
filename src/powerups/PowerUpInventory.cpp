/// @file PowerUpInventory.cpp
#include "powerups/PowerUpInventory.h"

#include <climits>

#include "economy/Preferences.h"
#include "frontend/MainMenuController.h"
#include "powerups/PowerUps.h"

namespace {

// Counts and Add both index by this order, hammer, swipe, reset, so a reordering here must be
// matched in the amounts Add builds.
const IntPrefKey* const kKeys[] = {&Preferences::kHammer, &Preferences::kSwipe,
                                   &Preferences::kReset};

// The sum is formed in long long, where two ints cannot overflow: 2147483647 plus 5 comes back as
// 2147483647. A negative amount is held at INT_MIN in the same way.
int Sum(int count, int amount) {
    const long long sum = static_cast<long long>(count) + amount;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace

std::array<int, 3> PowerUpInventory::Counts() {
    return {Preferences::Get(*kKeys[0]), Preferences::Get(*kKeys[1]), Preferences::Get(*kKeys[2])};
}

void PowerUpInventory::Add(int hammer, int swipe, int reset) {
    const int amounts[] = {hammer, swipe, reset};
    const std::array<int, 3> counts = Counts();
    // A zero amount writes nothing, so Add(0, 2, 0) touches only the swipe's key.
    for (size_t k = 0; k < counts.size(); ++k)
        if (amounts[k] != 0) Preferences::Set(*kKeys[k], Sum(counts[k], amounts[k]));
    // Comes after the writes because the labels are filled from the stored counts.
    ShowCounts();
}

void PowerUpInventory::ShowCounts() {
    if (MainMenuController* menu = MainMenuController::instance.get())
        menu->update_Powerups_Amount_Text();
    if (PowerUps* level = PowerUps::instance.get())
        for (int n : {PowerUps::kHammer, PowerUps::kSwipe, PowerUps::kReset})
            level->SetPowerUpText(n);
}
