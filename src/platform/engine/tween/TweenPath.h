/// @file TweenPath.h
/// A path through waypoints, walked at even speed.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/tween/TweenTransform.h"

namespace engine {

/// A path from `start` through `waypoints`, straight or as a Catmull-Rom
/// curve (which passes through every point). Progress is measured along the
/// path's length, so equal steps of `t` cover equal distances.
class TweenPath {
public:
    TweenPath() = default;
    TweenPath(Vector3 start, const std::vector<Vector3>& waypoints, PathType type, int resolution);

    /// Point at progress t (clamped to [0, 1]); exactly the last waypoint at 1.
    Vector3 At(float t) const;
    float Length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }

private:
    Vector3 Raw(float param) const;  ///< param in [0, segments]
    /// First sample whose length is past `want` (what std::upper_bound
    /// gives), searched from the last answer: a tween walks forwards in small
    /// steps, so this is usually the same sample or the next.
    size_t SampleAfter(float want) const;

    /// The start and the waypoints; for a curve, then four factors per
    /// segment: the segment is (a + b u + c u² + d u³) / 2, and a … d only
    /// depend on the four points around it, so they are worked out once, with
    /// the same operations the whole sum would use.
    std::vector<Vector3> points_;
    std::vector<float> cumulative_;  ///< length up to each sample
    int segments_ = 0;
    PathType type_ = PathType::Linear;
    int resolution_ = 1;
    mutable size_t hint_ = 0;  ///< last SampleAfter answer
};

}  // namespace engine
