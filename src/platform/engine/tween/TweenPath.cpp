/// @file TweenPath.cpp
#include "platform/engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

// Prepares a path once so that later sampling stays cheap: start and waypoints first, then the
// curve factors, then the running length at each sample. The length loop calls Raw, which reads
// points_, so points and factors must be complete before it runs. Without waypoints one point and
// a length of 0 remain.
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
        // Factors follow the waypoints in points_, so the index stops at the last waypoint: with 3
        // segments, i = 2 would otherwise read index 4, the first factor.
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

}  // namespace engine
