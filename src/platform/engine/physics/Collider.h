/// @file Collider.h
/// Collision shapes the physics queries see: boxes and spheres in the local
/// space of their object.
#pragma once

#include <cstdint>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

struct Ray;
struct RaycastHit;

/// A box in world space: centre, three orthonormal axes and the half size
/// along each of them.
struct OrientedBox {
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;
};

/// Base of every collision shape. `enabled` switches collision on and off:
/// the queries in Physics only see enabled colliders on objects that are
/// active in the hierarchy and not waiting to be destroyed.
///
/// A shape follows its object's world position, rotation and scale. Where
/// the transform skews (a child turned by other than right angles under a
/// non-uniformly scaled parent) a box keeps its right angles: it takes the
/// object's rotation and the stretched lengths of its own axes.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// True when the shape touches or overlaps the axis-aligned box.
    virtual bool OverlapsBox(Vector3 center, Vector3 halfExtents) const = 0;
    /// True when the shape touches or overlaps the sphere.
    virtual bool OverlapsSphere(Vector3 center, float radius) const = 0;
    /// Where a ray with a unit direction enters the shape within
    /// `maxDistance`. A ray that starts inside the shape does not hit it, so
    /// a ray cast from inside an object finds what lies beyond it.
    virtual bool IntersectRay(const Ray& unitRay, float maxDistance, RaycastHit& hit) const = 0;
    /// Moves on whenever the shape's place, size or turn in the world may
    /// have changed since it was last asked (its world form is worked out
    /// then): while it stands, every shape test gives the answer it gave.
    virtual std::uint64_t ShapeVersion() const = 0;
    /// A box in the world's axes that holds the whole shape as it stands
    /// now: its centre and its half size along each axis.
    virtual void WorldBounds(Vector3& center, Vector3& reach) const = 0;

    /// Every live collider, oldest first; for the physics queries only (the
    /// game thread creates, destroys and queries colliders).
    static Collider* First() { return first_; }
    Collider* Next() const { return next_; }
    /// Changes whenever a collider is made or destroyed.
    static std::uint64_t RegistryChanges() { return registryChanges_; }

private:
    // An intrusive list lets the queries walk the colliders without looking
    // at every component of every object, and without allocating.
    static Collider* first_;
    static Collider* last_;
    static inline std::uint64_t registryChanges_ = 0;
    Collider* prev_ = nullptr;
    Collider* next_ = nullptr;
};

/// A box of `size` centred on `center`, both in the object's local space.
class BoxCollider final : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    /// The box as it stands in the world now.
    OrientedBox WorldBox() const;

    bool OverlapsBox(Vector3 queryCenter, Vector3 halfExtents) const override;
    std::uint64_t ShapeVersion() const override;
    void WorldBounds(Vector3& center, Vector3& reach) const override;

private:
    /// The world box, kept while the transform, centre and size stay: most
    /// colliders stand still while every stack asks for its neighbours.
    const OrientedBox& CachedWorldBox() const;
    mutable OrientedBox box_;
    mutable float boxReach_[3] = {};  ///< half size of the world box's axis-aligned bounds
    mutable float boxRadiusSq_ = 0;   ///< squared distance from its centre to a corner
    mutable std::uint64_t boxBuilds_ = 0;
    mutable std::uint64_t boxVersion_ = 0;
    mutable Vector3 boxCenter_, boxSize_;
    mutable bool boxKnown_ = false;
    mutable bool boxAxisAligned_ = false;  ///< its axes are the world's

public:
    bool OverlapsSphere(Vector3 sphereCenter, float radius) const override;
    bool IntersectRay(const Ray& unitRay, float maxDistance, RaycastHit& hit) const override;
};

/// A sphere of `radius` centred on `center` in the object's local space. The
/// world radius grows with the most stretched axis of the object.
class SphereCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Vector3 WorldCenter() const;
    float WorldRadius() const;

    bool OverlapsBox(Vector3 queryCenter, Vector3 halfExtents) const override;
    bool OverlapsSphere(Vector3 sphereCenter, float sphereRadius) const override;
    bool IntersectRay(const Ray& unitRay, float maxDistance, RaycastHit& hit) const override;
    std::uint64_t ShapeVersion() const override;
    void WorldBounds(Vector3& center, Vector3& reach) const override;

private:
    mutable std::uint64_t shapeMatrix_ = 0;  ///< the matrixVersion the shape was last asked at
    mutable Vector3 shapeCenter_;
    mutable float shapeRadius_ = 0;
    mutable std::uint64_t shapeVersion_ = 0;
};

}  // namespace engine
