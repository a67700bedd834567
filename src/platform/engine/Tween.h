/// @file Tween.h
/// Tweens: animated changes of a value over time (placeholder; see Tweens).
#pragma once

namespace engine {

/// Runs every live tween once a frame.
class TweenManager {
public:
    /// Engine frame hook: gameDelta is scaled, realDelta is not.
    void Update(double gameDelta, double realDelta);
    /// Kills everything (engine shutdown).
    void Clear();
};

}  // namespace engine
