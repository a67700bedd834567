/// @file TweenPath.h
/// A path through waypoints, walked at even speed.
#pragma once

#include <algorithm>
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

// Every frame of a path tween samples it: kept inline.

inline Vector3 TweenPath::Raw(float param) const {
    const int segments = segments_;
    if (segments <= 0) return points_.empty() ? Vector3{} : points_.front();
    int i = std::clamp(static_cast<int>(param), 0, segments - 1);
    float u = param - static_cast<float>(i);
    if (type_ == PathType::Linear)
        return Vector3::Lerp(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i + 1)],
                             u);
    const Vector3* k = &points_[static_cast<size_t>(segments + 1 + 4 * i)];
    float u2 = u * u, u3 = u2 * u;
    return (k[0] + k[1] * u + k[2] * u2 + k[3] * u3) * 0.5f;
}

inline size_t TweenPath::SampleAfter(float want) const {
    // Lengths only grow along the path (a NaN or infinite length ends it:
    // every later sum is the same), so the answer is the one place where the
    // sample before is not past `want` and the sample itself is.
    const size_t n = cumulative_.size();
    size_t i = std::min(hint_, n);
    while (i > 0 && want < cumulative_[i - 1]) --i;
    while (i < n && !(want < cumulative_[i])) ++i;
    hint_ = i;
    return i;
}

inline Vector3 TweenPath::At(float t) const {
    if (points_.empty()) return {};
    if (t >= 1.f) return points_[static_cast<size_t>(segments_)];
    const float total = Length();
    if (!(t > 0.f) || total <= 0.f) return points_.front();
    const float want = t * total;
    auto hi = std::min(SampleAfter(want), cumulative_.size() - 1);
    size_t lo = hi == 0 ? 0 : hi - 1;
    float span = cumulative_[hi] - cumulative_[lo];
    float f = span > 0.f ? (want - cumulative_[lo]) / span : 0.f;
    float param = (static_cast<float>(lo) + f) / static_cast<float>(resolution_);
    return Raw(param);
}

}  // namespace engine
