/// @file Collider.cpp
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Physics.h"

namespace engine {

Collider* Collider::first_ = nullptr;
Collider* Collider::last_ = nullptr;

Collider::Collider() : prev_(last_) {
    ++registryChanges_;
    if (last_) {
        last_->next_ = this;
    } else {
        first_ = this;
    }
    last_ = this;
}

Collider::~Collider() {
    ++registryChanges_;
    if (prev_) {
        prev_->next_ = next_;
    } else {
        first_ = next_;
    }
    if (next_) {
        next_->prev_ = prev_;
    } else {
        last_ = prev_;
    }
}

namespace {

constexpr Vector3 kWorldAxes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};

/// Separating-axis test of an axis-aligned box against an oriented one: they
/// are apart exactly when their projections are apart on a face axis of
/// either box or on the cross product of an edge of each (15 axes).
bool AabbOverlapsBox(Vector3 queryCenter, Vector3 queryHalf, const OrientedBox& box) {
    // The small epsilon keeps near-parallel edges, whose cross product is
    // almost zero, from reporting a false separation, and lets boxes that
    // exactly touch count as touching.
    constexpr float kEps = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = box.axis[j][i];
            absR[i][j] = std::fabs(r[i][j]) + kEps;
        }
    }
    const Vector3 t = box.center - queryCenter;
    const Vector3& a = queryHalf;
    const Vector3& b = box.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rb = b.x * absR[i][0] + b.y * absR[i][1] + b.z * absR[i][2];
        if (std::fabs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.x * absR[0][j] + a.y * absR[1][j] + a.z * absR[2][j];
        const float distance = t.x * r[0][j] + t.y * r[1][j] + t.z * r[2][j];
        if (std::fabs(distance) > ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(distance) > ra + rb) return false;
        }
    }
    return true;
}

/// Squared distance from `point` to the nearest point of the box.
float SqrDistanceToBox(const OrientedBox& box, Vector3 point) {
    const Vector3 d = point - box.center;
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float outside = std::fabs(Vector3::Dot(d, box.axis[i])) - box.halfExtents[i];
        if (outside > 0) sum += outside * outside;
    }
    return sum;
}

OrientedBox AxisAligned(Vector3 center, Vector3 halfExtents) {
    return {center,
            {kWorldAxes[0], kWorldAxes[1], kWorldAxes[2]},
            {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)}};
}

/// True when the scaled axes of an object are still at right angles (and
/// none is squashed to nothing), so they can serve as the box's own axes.
bool RightAngled(const Vector3 (&columns)[3], Vector3 lengths) {
    constexpr float kTolerance = 1e-4f;
    for (int i = 0; i < 3; ++i) {
        if (lengths[i] < 1e-8f) return false;
        const int j = (i + 1) % 3;
        if (std::fabs(Vector3::Dot(columns[i], columns[j])) > kTolerance * lengths[i] * lengths[j])
            return false;
    }
    return true;
}

/// The largest factor the object's transform stretches a length by.
float MaxScale(const Matrix4& m) {
    const float sx = Vector3{m.m[0], m.m[1], m.m[2]}.Length();
    const float sy = Vector3{m.m[4], m.m[5], m.m[6]}.Length();
    const float sz = Vector3{m.m[8], m.m[9], m.m[10]}.Length();
    return std::max({sx, sy, sz});
}

/// True when the ray (unit `direction`, starting `fromCenter` away from a
/// ball's centre) passes clearly outside the ball or the ball lies clearly
/// behind it: whatever the ball holds cannot be entered. "Clearly" leaves
/// room for rounding: the ball is taken a little larger (by a thousandth of
/// its radius and a hundred-thousandth of its distance), so a shape inside
/// it that an exact test would meet is never turned away.
bool MissesBall(Vector3 fromCenter, Vector3 direction, float radiusSq) {
    const float along = Vector3::Dot(fromCenter, direction);
    const float distanceSq = fromCenter.SqrLength();
    const float reachSq = 1.002f * radiusSq + 1e-7f * distanceSq + 1e-30f;
    if (along > 0 && along * along > reachSq) return true;  // behind the ray's origin
    const Vector3 off = Vector3::Cross(fromCenter, direction);
    return off.SqrLength() > reachSq;
}

}  // namespace

// Box ----------------------------------------------------------------------

OrientedBox BoxCollider::WorldBox() const {
    const Transform& t = transform();
    const Matrix4& m = t.localToWorldMatrix();
    const Vector3 columns[3] = {
        {m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
    OrientedBox box;
    box.center = m.MultiplyPoint(center);
    const Vector3 lengths{columns[0].Length(), columns[1].Length(), columns[2].Length()};
    box.halfExtents =
        Vector3::Scale({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, lengths * 0.5f);
    if (RightAngled(columns, lengths)) {
        for (int i = 0; i < 3; ++i) box.axis[i] = columns[i] / lengths[i];
    } else {
        // A rotated child under a non-uniformly scaled parent is skewed; the
        // box keeps its right angles and follows the object's rotation.
        const Quaternion rotation = t.rotation();
        for (int i = 0; i < 3; ++i) box.axis[i] = rotation * kWorldAxes[i];
    }
    return box;
}

const OrientedBox& BoxCollider::CachedWorldBox() const {
    const std::uint64_t version = gameObject().transform().matrixVersion();
    // Centre and size compared bit for bit, so the kept box is the one
    // WorldBox would make now, down to the sign of a zero.
    if (!boxKnown_ || version != boxVersion_ || !SameBits(center, boxCenter_) ||
        !SameBits(size, boxSize_)) {
        box_ = WorldBox();
        for (int j = 0; j < 3; ++j)
            boxReach_[j] = std::fabs(box_.axis[0][j]) * box_.halfExtents.x +
                           std::fabs(box_.axis[1][j]) * box_.halfExtents.y +
                           std::fabs(box_.axis[2][j]) * box_.halfExtents.z;
        boxAxisAligned_ = true;
        for (int i = 0; i < 3; ++i)
            boxAxisAligned_ = boxAxisAligned_ && box_.axis[i] == kWorldAxes[i];
        boxRadiusSq_ = box_.halfExtents.SqrLength();
        ++boxBuilds_;
        boxVersion_ = version;
        boxCenter_ = center;
        boxSize_ = size;
        boxKnown_ = true;
    }
    return box_;
}

std::uint64_t BoxCollider::ShapeVersion() const {
    CachedWorldBox();
    return boxBuilds_;
}

void BoxCollider::WorldBounds(Vector3& worldCenter, Vector3& reach) const {
    worldCenter = CachedWorldBox().center;
    reach = {boxReach_[0], boxReach_[1], boxReach_[2]};
}

bool BoxCollider::OverlapsBox(Vector3 queryCenter, Vector3 halfExtents) const {
    const Vector3 half{std::fabs(halfExtents.x), std::fabs(halfExtents.y),
                       std::fabs(halfExtents.z)};
    const OrientedBox& box = CachedWorldBox();
    const Vector3 apart = box.center - queryCenter;
    if (boxAxisAligned_) {
        // Two axis-aligned boxes: the world axes decide alone (with the
        // general test's allowance for boxes that just touch).
        constexpr float kEps = 1e-6f;
        const float touch = kEps * (box.halfExtents.x + box.halfExtents.y + box.halfExtents.z);
        for (int j = 0; j < 3; ++j)
            if (std::fabs(apart[j]) > half[j] + box.halfExtents[j] + touch) return false;
        return true;
    }
    // Apart along a world axis beyond both reaches: no need for the full test.
    constexpr float kSlack = 1e-4f;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(apart[j]) > boxReach_[j] + half[j] + kSlack) return false;
    return AabbOverlapsBox(queryCenter, half, box);
}

bool BoxCollider::OverlapsSphere(Vector3 sphereCenter, float radius) const {
    return SqrDistanceToBox(CachedWorldBox(), sphereCenter) <= radius * radius;
}

bool BoxCollider::IntersectRay(const Ray& unitRay, float maxDistance, RaycastHit& hit) const {
    const OrientedBox& box = CachedWorldBox();
    const Vector3 fromCenter = unitRay.origin - box.center;
    if (MissesBall(fromCenter, unitRay.direction, boxRadiusSq_)) return false;
    // Slabs: the ray is inside the box where it is inside all three.
    float enter = -Physics::kInfinity;
    float exit = Physics::kInfinity;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float origin = Vector3::Dot(fromCenter, box.axis[i]);
        const float direction = Vector3::Dot(unitRay.direction, box.axis[i]);
        const float half = box.halfExtents[i];
        if (std::fabs(direction) < 1e-12f) {
            if (std::fabs(origin) > half) return false;
            continue;
        }
        float tNear = (-half - origin) / direction;
        float tFar = (half - origin) / direction;
        if (tNear > tFar) std::swap(tNear, tFar);
        if (tNear > enter) {
            enter = tNear;
            enterAxis = i;
            enterSign = direction > 0 ? -1.f : 1.f;
        }
        exit = std::min(exit, tFar);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    hit.distance = enter;
    hit.point = unitRay.origin + unitRay.direction * enter;
    hit.normal = box.axis[enterAxis] * enterSign;
    return true;
}

// Sphere -------------------------------------------------------------------

std::uint64_t SphereCollider::ShapeVersion() const {
    const std::uint64_t matrix = transform().matrixVersion();
    if (matrix != shapeMatrix_ || !SameBits(center, shapeCenter_) ||
        !SameBits(radius, shapeRadius_) || shapeVersion_ == 0) {
        shapeMatrix_ = matrix;
        shapeCenter_ = center;
        shapeRadius_ = radius;
        ++shapeVersion_;
    }
    return shapeVersion_;
}

void SphereCollider::WorldBounds(Vector3& worldCenter, Vector3& reach) const {
    worldCenter = WorldCenter();
    const float r = std::fabs(WorldRadius());
    reach = {r, r, r};
}

Vector3 SphereCollider::WorldCenter() const {
    return transform().TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    return radius * MaxScale(transform().localToWorldMatrix());
}

bool SphereCollider::OverlapsBox(Vector3 queryCenter, Vector3 halfExtents) const {
    const float r = WorldRadius();
    return SqrDistanceToBox(AxisAligned(queryCenter, halfExtents), WorldCenter()) <= r * r;
}

bool SphereCollider::OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const {
    const float reach = WorldRadius() + sphereRadius;
    return (WorldCenter() - sphereCenter).SqrLength() <= reach * reach;
}

bool SphereCollider::IntersectRay(const Ray& unitRay, float maxDistance, RaycastHit& hit) const {
    const Vector3 c = WorldCenter();
    const float r = WorldRadius();
    const Vector3 m = unitRay.origin - c;
    const float c2 = m.SqrLength() - r * r;
    if (c2 < 0) return false;  // starts inside
    const float b = Vector3::Dot(m, unitRay.direction);
    if (b > 0) return false;  // outside and pointing away
    const float discriminant = b * b - c2;
    if (discriminant < 0) return false;
    const float t = -b - std::sqrt(discriminant);
    if (t > maxDistance) return false;
    hit.distance = std::max(t, 0.f);
    hit.point = unitRay.origin + unitRay.direction * hit.distance;
    hit.normal = r > 0 ? (hit.point - c) / r : -unitRay.direction;
    return true;
}

}  // namespace engine
