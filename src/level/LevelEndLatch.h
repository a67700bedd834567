/// @file LevelEndLatch.h
/// The once-per-level guards of the buttons that end a level or pay for it,
/// and the share of the level's cash reward already in the balance.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

/// The steps that may happen at most once in one level.
enum class LevelEndStep {
    /// The level-complete panel's next (and the hand-over after a claim).
    Next,
    /// Leaving the level: on to the next level, skip, restart, home.
    Leave,
    /// The multiplied level reward (triple button or multiplier bar).
    MultipliedReward,
    /// A revive, by video or by cash.
    Revive,
};

/// One per level, rebuilt with the gameplay scene. A double tap, a second
/// button pressed while the first one's delay runs, or a video that reports
/// back twice must not pay twice or skip two levels; every such step asks
/// its latch first and does nothing when it was already taken.
class LevelEndLatch {
public:
    /// True the first time `step` is taken in this level, false ever after.
    /// Leaving also closes Next and Revive: once the level is left, neither
    /// may run any more. A multiplied reward the player has earned by then
    /// is still paid.
    bool Take(LevelEndStep step);
    /// The step may still be taken.
    bool IsOpen(LevelEndStep step) const;

    /// The part of the base reward `base` not in the balance yet; 0 once the
    /// base or the multiplied reward was paid. Marks the base as paid.
    int TakeBaseReward(int base);
    /// What must be credited so the level pays `multiplier` × `levelCash` in
    /// all, counting what is in the balance already: the base once paid, and
    /// whatever `levelCash` holds beyond `base` (cash granted during the
    /// level). Empty when the multiplied reward was taken before. Marks both
    /// rewards as paid.
    std::optional<int> TakeMultipliedReward(int multiplier, int levelCash, int base);

    bool basePaid() const { return basePaid_; }

private:
    static constexpr std::size_t kSteps = 4;
    std::array<bool, kSteps> taken_{};
    bool basePaid_ = false;
};
