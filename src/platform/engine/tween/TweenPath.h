/// @file TweenPath.h
/// A path through waypoints, walked at even speed.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>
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
    Vector3 Raw(float param) const;  ///< param in [0, segments]; needs a segment
    /// First sample whose length is past `want` (what std::upper_bound
    /// gives), searched from the last answer: a tween walks forwards in small
    /// steps, so this is usually the same sample or the next.
    size_t SampleAfter(float want) const;
    /// Keeps what At needs of the sample SampleAfter last gave.
    void KeepSample(size_t hi) const;

    /// The start and the waypoints; for a curve, then four factors per
    /// segment: the segment is (a + b u + c u² + d u³) / 2, and a … d only
    /// depend on the four points around it, so they are worked out once, with
    /// the same operations the whole sum would use.
    std::vector<Vector3> points_;
    std::vector<float> cumulative_;  ///< length up to each sample
    int segments_ = 0;
    PathType type_ = PathType::Linear;
    int resolution_ = 1;
    float resolutionF_ = 1.f;  ///< resolution_ as a float
    mutable size_t hint_ = 0;  ///< last SampleAfter answer
    // The lengths at both ends of the hint's sample (its own and the one
    // before), their difference and the index before it as a float: what At
    // works out from the hint when it is not the first or past the last.
    // Otherwise the upper end is -inf, which no `want` is below.
    mutable float keptFrom_ = 0.f;
    mutable float keptTo_ = -std::numeric_limits<float>::infinity();
    mutable float keptSpan_ = 0.f;
    mutable float keptLo_ = 0.f;
};

// Every frame of a path tween samples it: kept inline.

inline Vector3 TweenPath::Raw(float param) const {
    const int segments = segments_;
    assert(segments > 0);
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

inline void TweenPath::KeepSample(size_t hi) const {
    if (hi == 0 || hi >= cumulative_.size()) {
        keptTo_ = -std::numeric_limits<float>::infinity();
        return;
    }
    keptFrom_ = cumulative_[hi - 1];
    keptTo_ = cumulative_[hi];
    keptSpan_ = cumulative_[hi] - cumulative_[hi - 1];
    keptLo_ = static_cast<float>(hi - 1);
}

inline Vector3 TweenPath::At(float t) const {
    if (points_.empty()) return {};
    if (t >= 1.f) return points_[static_cast<size_t>(segments_)];
    const float total = Length();
    if (!(t > 0.f) || total <= 0.f) return points_.front();
    // A length above 0 means a sample past the start: a segment.
    const float want = t * total;
    float span, from, lo;
    if (!(want < keptFrom_) && want < keptTo_) {
        // Both of SampleAfter's walks would stop at once on the hint, which
        // is neither the first sample nor past the last: the same sample,
        // the same span, the same index before it.
        span = keptSpan_;
        from = keptFrom_;
        lo = keptLo_;
    } else {
        const size_t after = SampleAfter(want);
        KeepSample(after);
        const size_t hi = std::min(after, cumulative_.size() - 1);
        const size_t below = hi == 0 ? 0 : hi - 1;
        span = cumulative_[hi] - cumulative_[below];
        from = cumulative_[below];
        lo = static_cast<float>(below);
    }
    const float f = span > 0.f ? (want - from) / span : 0.f;
    return Raw((lo + f) / resolutionF_);
}

}  // namespace engine
