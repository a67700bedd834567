/// @file Physics.h
/// Rays and the physics queries: ray casts and overlap tests against the
/// colliders of the running world, filtered by layer mask.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Engine;
class Transform;

/// Every layer. A mask for one layer L is `1 << L`.
inline constexpr int kAllLayers = ~0;

/// A half-line. Built with the constructor, `direction` is unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    /// The point `distance` world units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

/// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    /// World units from the ray's origin to `point`.
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

/// A box query that one caller asks again and again (a stack its
/// neighbours, every frame) with the answer it got last time; see
/// Physics::OverlapBox.
class KeptOverlapBox {
public:
    /// The last answer, in the order OverlapBox gives.
    const std::vector<Collider*>& found() const { return found_; }
    /// Physics::Changes of the query's mask when the answer was last checked.
    std::uint64_t checkedAt() const { return changes_; }

private:
    friend class Physics;
    /// Whether the kept answer is to this question, in this engine's run
    /// (or with no engine, as it was asked).
    bool Asks(Vector3 center, Vector3 halfExtents, int layerMask, const Engine* engine,
              std::uint64_t run) const;

    std::vector<Collider*> found_;
    std::vector<Collider*> fresh_;  ///< where a new answer is worked out
    Vector3 center_, halfExtents_;
    int layerMask_ = 0;
    /// The engine (and its run) whose world the answer is of.
    const Engine* engine_ = nullptr;
    std::uint64_t run_ = 0;
    std::uint64_t changes_ = 0;
    /// The collider list the answer was checked against, and its look then.
    std::uint64_t list_ = 0;
    std::uint64_t look_ = 0;
    bool known_ = false;
};

/// Queries over the colliders of the running engine's world. Only enabled
/// colliders on objects active in the hierarchy and not waiting to be
/// destroyed take part; a collider on layer L matches mask m when
/// (m >> L) & 1. Shapes that merely touch count as overlapping.
///
/// Order: results go by the collider's object in creation order (InstanceId
/// ascending), then by the collider's own InstanceId; ray results go by
/// distance first and use that order to break ties.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// True when `layer` is one of the layers in `layerMask`.
    static constexpr bool LayerInMask(int layer, int layerMask) {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
    }

    /// The nearest collider the ray enters within `maxDistance`. Colliders the
    /// ray starts inside are not hit. `hit` is reset when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    /// Every collider the ray enters within `maxDistance`, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);
    /// Colliders touching the axis-aligned box of `center` ± `halfExtents`.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             int layerMask = kAllLayers);
    /// The same into `found` (emptied first), for a caller asking every frame.
    static void OverlapBox(Vector3 center, Vector3 halfExtents, int layerMask,
                           std::vector<Collider*>& found);
    /// Moves on whenever something changes that a query with `layerMask` could find different
    /// (see GameObject::PresenceChanges): while it stands, a query asked again
    /// with the same arguments gives the same answer, so a caller that asks
    /// every frame may keep the last one. A box collider's `center` and `size`
    /// are set before it takes part in a query and stay.
    static std::uint64_t Changes(int layerMask);
    /// The same query for a caller that asks it again and again: `kept`
    /// holds the last answer, and while the box and mask stay only the
    /// colliders that changed since (moved, turned, switched, made, ...) are
    /// tested again: the answer is worked out anew only when one of them
    /// came into it or left it (as a collider destroyed or put on another
    /// layer does). It is always the one OverlapBox would give, provided
    /// boxes keep their `center` and `size` (see Changes). True when it
    /// differs from the one `kept` held before (always the first time).
    static bool OverlapBox(Vector3 center, Vector3 halfExtents, int layerMask,
                           KeptOverlapBox& kept);
    /// Colliders touching the sphere.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                int layerMask = kAllLayers);

private:
    /// The kept box query when something may have changed since.
    [[gnu::noinline]] static bool OverlapBoxAgain(Vector3 center, Vector3 halfExtents,
                                                  int layerMask, KeptOverlapBox& kept,
                                                  std::uint64_t changes);
};

}  // namespace engine
