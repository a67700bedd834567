/// @file TweenPath.cpp
#include "platform/engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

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

TweenPath::TweenPath(Vector3 start, const std::vector<Vector3>& waypoints, PathType type,
                     int resolution)
    : segments_(static_cast<int>(waypoints.size())),
      type_(type),
      resolution_(type == PathType::Linear ? 1 : std::max(1, resolution)) {
    const bool curve = type_ != PathType::Linear && segments_ > 0;
    points_.reserve(waypoints.size() + 1 + (curve ? 4 * waypoints.size() : 0));
    points_.push_back(start);
    points_.insert(points_.end(), waypoints.begin(), waypoints.end());
    for (int i = 0; curve && i < segments_; ++i) {
        // The ends repeat their own point as the outer control point.
        const Vector3 p0 = points_[static_cast<size_t>(std::max(i - 1, 0))];
        const Vector3 p1 = points_[static_cast<size_t>(i)];
        const Vector3 p2 = points_[static_cast<size_t>(i + 1)];
        const Vector3 p3 = points_[static_cast<size_t>(std::min(i + 2, segments_))];
        points_.push_back(p1 * 2.f);
        points_.push_back(p2 - p0);
        points_.push_back(p0 * 2.f - p1 * 5.f + p2 * 4.f - p3);
        points_.push_back(p1 * 3.f - p0 - p2 * 3.f + p3);
    }
    cumulative_.reserve(static_cast<size_t>(segments_ * resolution_ + 1));
    cumulative_.push_back(0.f);
    Vector3 previous = start;
    for (int i = 1; i <= segments_ * resolution_; ++i) {
        Vector3 p = Raw(static_cast<float>(i) / static_cast<float>(resolution_));
        cumulative_.push_back(cumulative_.back() + Vector3::Distance(previous, p));
        previous = p;
    }
}

size_t TweenPath::SampleAfter(float want) const {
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

Vector3 TweenPath::At(float t) const {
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
