/// @file TweenShake.h
/// The shapes of shakes and punches: offsets added to a start value.
#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

/// A shake: the value jumps between random offsets, each heading roughly back
/// across the start, and comes to rest on the start at the end.
///  - `vibrato`: direction changes per second (at least two offsets in all);
///  - `randomness`: degrees (0–180) by which each new direction may stray
///    from straight back; 0 shakes along one line;
///  - `fadeOut`: the offsets shrink evenly to nothing by the end.
/// The offsets come from engine::Random when the tween starts, so a fixed
/// seed replays the same shake.
class ShakeShape {
public:
    void Generate(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut);
    /// Offset at progress t in [0, 1]; zero at 0 and at 1.
    Vector3 At(float t) const;

private:
    std::vector<Vector3> keys_;  ///< evenly spaced in time, the last is zero
};

/// A punch: the value swings out towards `punch` and back, `vibrato` times a
/// second, shrinking evenly to rest at the end. `elasticity` (0–1) scales the
/// swings past the start to the other side; 0 only ever moves towards `punch`.
Vector3 PunchOffset(Vector3 punch, float t, float duration, int vibrato, float elasticity);

}  // namespace engine
