/// @file LevelEndLatch.cpp
#include "level/LevelEndLatch.h"

#include <algorithm>
#include <climits>

namespace {

std::size_t Index(LevelEndStep step) {
    return static_cast<std::size_t>(step);
}

}  // namespace

bool LevelEndLatch::Take(LevelEndStep step) {
    if (!IsOpen(step)) return false;
    taken_[Index(step)] = true;
    if (step == LevelEndStep::Leave) {
        taken_[Index(LevelEndStep::Next)] = true;
        taken_[Index(LevelEndStep::Revive)] = true;
    }
    return true;
}

bool LevelEndLatch::IsOpen(LevelEndStep step) const {
    return !taken_[Index(step)];
}

int LevelEndLatch::TakeBaseReward(int base) {
    if (basePaid_ || !IsOpen(LevelEndStep::MultipliedReward)) return 0;
    basePaid_ = true;
    return std::max(base, 0);
}

std::optional<int> LevelEndLatch::TakeMultipliedReward(int multiplier, int levelCash, int base) {
    if (!Take(LevelEndStep::MultipliedReward)) return std::nullopt;
    const long long whole =
        static_cast<long long>(std::max(multiplier, 0)) * std::max(levelCash, 0);
    // Cash granted during the level raised levelCash and is in the balance;
    // the base is there too once the panel paid it.
    const long long inBalance =
        std::max(levelCash - std::max(base, 0), 0) + (basePaid_ ? std::max(base, 0) : 0);
    basePaid_ = true;
    return static_cast<int>(std::clamp(whole - inBalance, 0LL, static_cast<long long>(INT_MAX)));
}
