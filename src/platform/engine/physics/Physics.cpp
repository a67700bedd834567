/// @file Physics.cpp
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace {

/// The documented result order: the object's creation, then the collider's.
std::tuple<std::uint64_t, std::uint64_t> OrderKey(const Collider& c) {
    return {c.gameObject().InstanceId(), c.InstanceId()};
}

bool ComesFirst(const Collider* a, const Collider* b) {
    return OrderKey(*a) < OrderKey(*b);
}

bool NearerOrFirst(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return ComesFirst(a.collider, b.collider);
}

/// Destroying a collider takes effect at the end of the frame; until then it
/// must already be gone for the queries, as it is for GetComponent. Checked
/// after the shape test, since it costs a component lookup.
bool PendingDestroy(const Collider& collider) {
    return collider.destroyPending();
}

/// The colliders on the layers of one mask, oldest first, as they were when
/// no collider had been made or destroyed and no layer changed since.
struct LayerList {
    int layerMask = 0;
    std::uint64_t registry = 0;
    std::uint64_t layers = 0;
    bool known = false;
    std::vector<Collider*> colliders;
};

/// The few masks a game queries with (its stacks' neighbours, its cells, the
/// pointer's everything) each keep their list; an unknown mask takes the
/// place of the one used longest ago.
const std::vector<Collider*>& CollidersOnLayers(int layerMask) {
    static std::array<LayerList, 4> lists;
    static std::array<std::uint64_t, 4> lastUse{};
    static std::uint64_t uses = 0;
    const std::uint64_t registry = Collider::RegistryChanges();
    const std::uint64_t layers = GameObject::LayerChanges();
    size_t slot = 0;
    for (size_t k = 0; k < lists.size(); ++k) {
        if (lists[k].known && lists[k].layerMask == layerMask) {
            slot = k;
            break;
        }
        if (lastUse[k] < lastUse[slot]) slot = k;
    }
    LayerList& list = lists[slot];
    lastUse[slot] = ++uses;
    if (!list.known || list.layerMask != layerMask || list.registry != registry ||
        list.layers != layers) {
        list.colliders.clear();
        for (Collider* c = Collider::First(); c; c = c->Next())
            if (Physics::LayerInMask(c->gameObject().layer(), layerMask))
                list.colliders.push_back(c);
        list.layerMask = layerMask;
        list.registry = registry;
        list.layers = layers;
        list.known = true;
    }
    return list.colliders;
}

/// Colliders of the running world that take part in a query with `layerMask`.
class Candidates {
public:
    explicit Candidates(int layerMask) : layerMask_(layerMask) {
        if (Engine* engine = Engine::TryCurrent()) world_ = &engine->world();
    }

    /// Calls `found` for every collider that takes part and passes `test`.
    template <class Test, class Found>
    void ForEach(Test&& test, Found&& found) const {
        for (Collider* c : CollidersOnLayers(layerMask_)) {
            // Whatever could make it take part, or move it once the test has
            // worked out its place, counts from now on (once watched, with
            // its layer, there is nothing more to mark).
            GameObject& object = c->gameObject();
            const Transform& t = object.transform();
            const std::uint32_t layer = GameObject::LayerBit(object.layer());
            if (!t.watched() || (t.watchedLayers() & layer) != layer) t.WatchMoves();
            if (TakesPart(*c) && test(*c) && !PendingDestroy(*c)) found(*c);
        }
    }

private:
    bool TakesPart(const Collider& c) const {
        if (!c.enabled()) return false;
        const GameObject& object = c.gameObject();
        if (world_ && &object.world() != world_) return false;
        if (!object.activeInHierarchy()) return false;
        // Destroying an object marks only that object until the end of the
        // frame, so its children are checked through the parent chain.
        for (const GameObject* o = &object; o; o = o->parent())
            if (o->destroyPending()) return false;
        return true;
    }

    int layerMask_;
    const World* world_ = nullptr;
};

/// The ray with a unit direction, or false when it has no direction or no length.
bool Prepare(const Ray& ray, float maxDistance, Ray& unit) {
    unit = Ray(ray.origin, ray.direction);
    return unit.direction.SqrLength() > 0 && maxDistance >= 0;
}

}  // namespace

std::uint64_t Physics::Changes(int layerMask) {
    return Collider::RegistryChanges() + GameObject::LayerChanges() +
           GameObject::PresenceChanges(layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    hit = {};
    Ray unit;
    if (!Prepare(ray, maxDistance, unit)) return false;
    RaycastHit candidate;
    Candidates(layerMask).ForEach(
        [&](const Collider& c) { return c.IntersectRay(unit, maxDistance, candidate); },
        [&](Collider& c) {
            candidate.collider = &c;
            if (!hit.collider || NearerOrFirst(candidate, hit)) hit = candidate;
        });
    return hit.collider != nullptr;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Ray unit;
    if (!Prepare(ray, maxDistance, unit)) return hits;
    RaycastHit candidate;
    Candidates(layerMask).ForEach(
        [&](const Collider& c) { return c.IntersectRay(unit, maxDistance, candidate); },
        [&](Collider& c) {
            candidate.collider = &c;
            hits.push_back(candidate);
        });
    std::sort(hits.begin(), hits.end(), NearerOrFirst);
    return hits;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, int layerMask) {
    std::vector<Collider*> found;
    OverlapBox(center, halfExtents, layerMask, found);
    return found;
}

void Physics::OverlapBox(Vector3 center, Vector3 halfExtents, int layerMask,
                         std::vector<Collider*>& found) {
    found.clear();
    Candidates(layerMask).ForEach(
        [&](const Collider& c) { return c.OverlapsBox(center, halfExtents); },
        [&](Collider& c) { found.push_back(&c); });
    std::sort(found.begin(), found.end(), ComesFirst);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    std::vector<Collider*> found;
    if (radius < 0) return found;
    Candidates(layerMask).ForEach(
        [&](const Collider& c) { return c.OverlapsSphere(center, radius); },
        [&](Collider& c) { found.push_back(&c); });
    std::sort(found.begin(), found.end(), ComesFirst);
    return found;
}

}  // namespace engine
