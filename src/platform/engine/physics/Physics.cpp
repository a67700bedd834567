/// @file Physics.cpp
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ObjectChanges.h"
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

/// The world whose colliders take part: the running engine's, or every
/// world's when none runs. Engines are told apart by their run, since a
/// later one may take the place of an earlier one.
struct QueryWorld {
    const World* world = nullptr;
    std::uint64_t run = 0;

    static QueryWorld Now() {
        Engine* engine = Engine::TryCurrent();
        return engine ? QueryWorld{&engine->world(), engine->runId()} : QueryWorld{};
    }
    bool operator==(const QueryWorld&) const = default;
};

/// True when the collider takes part in the queries of `world`: switched
/// on, on an object active in that world, neither of them nor a parent
/// waiting to be destroyed.
bool TakesPart(const Collider& c, const World* world) {
    if (!c.enabled()) return false;
    const GameObject& object = c.gameObject();
    if (world && &object.world() != world) return false;
    if (!object.activeInHierarchy()) return false;
    // Destroying an object marks only that object until the end of the
    // frame, so its children are checked through the parent chain.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyPending()) return false;
    return !PendingDestroy(c);
}

/// A collider on the layers of a list, as the list's last look found it.
struct Member {
    Collider* collider = nullptr;
    /// Its InstanceId, in which order colliders join the registry, and its object's.
    std::uint64_t id = 0;
    std::uint64_t object = 0;
    /// The layer of its object when the list was last worked out.
    int layer = 0;
    /// The shape's version then; kept only while it took part.
    std::uint64_t shape = 0;
    /// The look that last found it changed (from the one before it), and
    /// the last that looked at it.
    std::uint64_t changedAt = 0;
    std::uint64_t examinedAt = 0;
    bool takesPart = false;
    /// Where its shape stood when it last changed, if it took part: a box in
    /// the world's axes holding the whole shape (Collider::WorldBounds). The
    /// kept queries test it first: it stands as long as the shape does.
    Vector3 boundsCenter, boundsReach;
};

/// The colliders on the layers of one mask, oldest first, as they were when
/// no collider had been made or destroyed and no layer changed since; and
/// what each looked like when Physics::Changes(layerMask) last moved.
struct LayerList {
    int layerMask = 0;
    std::uint64_t registry = 0;
    std::uint64_t layers = 0;
    bool known = false;
    /// Tells this list apart from every list before it (in any slot): a
    /// list worked out again for the same mask keeps it, and what it knew
    /// of the colliders that stay.
    std::uint64_t id = 0;
    std::vector<Member> members;
    std::vector<Member> spare;  ///< the members before the list was worked out again
    /// (object's InstanceId, member) for every member, in that order.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byObject;
    /// The members the list was last worked out with that the looks know
    /// nothing of yet: those that joined it, or whose layer changed.
    std::vector<std::uint32_t> unseen;

    /// The last look: Physics::Changes(layerMask) and the world it was for.
    bool looked = false;
    std::uint64_t lookedAt = 0;
    QueryWorld lookedIn;
    /// Looks since the list was first made; the members that changed at the
    /// last; the colliders that left the list just before it, and the last
    /// look that any left before.
    std::uint64_t looks = 0;
    std::vector<std::uint32_t> changed;
    std::vector<const Collider*> left;
    std::uint64_t lastLeft = 0;
    bool rebuilt = false;  ///< since the last look
    /// ObjectChanges at the last look.
    std::uint64_t namedAt = 0;
    std::uint64_t unnamedAt = 0;
    /// A kept query uses the list: its looks follow the shapes too.
    bool shapes = false;
};

/// Lists made (or taken over by a kept query) so far: their ids.
std::uint64_t listIds = 0;

/// The few masks a game queries with (its stacks' neighbours, its cells, the
/// pointer's everything) each keep their list; an unknown mask takes the
/// place of the one used longest ago.
LayerList& CollidersOnLayers(int layerMask) {
    static std::array<LayerList, 6> lists;
    static std::array<std::uint64_t, 6> lastUse{};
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
        // The colliders that stay keep what the looks knew of them; both
        // lists go in registry order, which is InstanceId order.
        if (!list.known || list.layerMask != layerMask) {
            list.members.clear();
            list.byObject.clear();
            list.left.clear();
            list.unseen.clear();
            list.id = ++listIds;
            list.shapes = false;
            list.looks = 0;
            list.lastLeft = 0;
            list.looked = false;
            list.rebuilt = false;
        }
        // The members the colliders still match, in order and on their
        // layers, stay where they are (a collider made or destroyed, or a
        // layer changed, elsewhere leaves the list as it is).
        size_t same = 0;
        Collider* c = Collider::First();
        for (; c; c = c->Next()) {
            const int layer = c->gameObject().layer();
            if (!Physics::LayerInMask(layer, layerMask)) continue;
            if (same == list.members.size() || list.members[same].id != c->InstanceId() ||
                list.members[same].layer != layer)
                break;
            ++same;
        }
        if (c || same != list.members.size()) {
            // What was unseen before is unseen still: every member is looked at.
            if (list.rebuilt) list.looked = false;
            if (!list.rebuilt) list.left.clear();
            list.unseen.clear();
            list.spare.assign(list.members.begin() + static_cast<std::ptrdiff_t>(same),
                              list.members.end());
            list.members.resize(same);
            size_t kept = 0;
            for (; c; c = c->Next()) {
                const int layer = c->gameObject().layer();
                if (!Physics::LayerInMask(layer, layerMask)) continue;
                const std::uint64_t id = c->InstanceId();
                for (; kept < list.spare.size() && list.spare[kept].id < id; ++kept)
                    list.left.push_back(list.spare[kept].collider);
                if (kept < list.spare.size() && list.spare[kept].id == id) {
                    list.members.push_back(list.spare[kept++]);
                } else {
                    Member joined;
                    joined.collider = c;
                    joined.id = id;
                    joined.object = c->gameObject().InstanceId();
                    joined.layer = layer;
                    list.members.push_back(joined);
                    list.unseen.push_back(static_cast<std::uint32_t>(list.members.size() - 1));
                    continue;
                }
                // Watched on its old layer only, its moves do not count yet on the new one.
                if (list.members.back().layer != layer) {
                    list.members.back().layer = layer;
                    list.unseen.push_back(static_cast<std::uint32_t>(list.members.size() - 1));
                }
            }
            for (; kept < list.spare.size(); ++kept) list.left.push_back(list.spare[kept].collider);
            list.byObject.clear();
            for (size_t k = 0; k < list.members.size(); ++k)
                list.byObject.emplace_back(list.members[k].object, static_cast<std::uint32_t>(k));
            // Colliders are mostly made with their objects: in order already.
            if (!std::is_sorted(list.byObject.begin(), list.byObject.end()))
                std::sort(list.byObject.begin(), list.byObject.end());
            list.rebuilt = true;
        }
        list.layerMask = layerMask;
        list.registry = registry;
        list.layers = layers;
        list.known = true;
    }
    return list;
}

/// Looks at member `k` of the list as it is now; notes it as changed when
/// its part or its shape differ from what the last look found.
void Examine(LayerList& list, size_t k, const World* world) {
    Member& m = list.members[k];
    if (m.examinedAt == list.looks) return;
    m.examinedAt = list.looks;
    const Collider& c = *m.collider;
    // Whatever could make it take part, or move it once its shape has
    // been worked out, counts from now on (once watched, with its
    // layer, there is nothing more to mark).
    const GameObject& object = c.gameObject();
    const Transform& t = object.transform();
    const std::uint32_t layer = GameObject::LayerBit(object.layer());
    if (!t.watched() || (t.watchedLayers() & layer) != layer) t.WatchMoves();
    const bool takesPart = TakesPart(c, world);
    // A shape that takes no part is not worked out: it matters again
    // only once it takes part, and that counts as a change.
    const std::uint64_t shape = takesPart && list.shapes ? c.ShapeVersion() : 0;
    if (takesPart != m.takesPart || shape != m.shape) {
        m.takesPart = takesPart;
        m.shape = shape;
        if (takesPart && list.shapes) c.WorldBounds(m.boundsCenter, m.boundsReach);
        m.changedAt = list.looks;
        list.changed.push_back(static_cast<std::uint32_t>(k));
    }
}

/// The list of `layerMask` with every member's part (and, for `shapes`,
/// shape) as they are now. They are looked at again only when
/// Physics::Changes(layerMask) has moved (or the world is another): while it
/// stands, nothing that decides them has changed. And then only the members
/// of the objects ObjectChanges has named since the last look, unless it
/// lost count of them (every member was watched at the last look, so each
/// change to one since was counted, by name or not).
const LayerList& LookedAt(int layerMask, QueryWorld world, std::uint64_t changes, bool shapes) {
    LayerList& list = CollidersOnLayers(layerMask);
    if (shapes && !list.shapes) {
        // What the looks knew of the list says nothing of the shapes yet.
        list.shapes = true;
        list.id = ++listIds;
        list.looked = false;
    }
    if (list.looked && list.lookedAt == changes && list.lookedIn == world) return list;
    const std::uint64_t named = ObjectChanges::Named();
    const std::uint64_t unnamed = ObjectChanges::Unnamed();
    // Names beyond the members' count cost more to look up than the members.
    const bool whole =
        !list.looked || list.lookedIn != world || list.unnamedAt != unnamed ||
        named - list.namedAt > std::min<std::uint64_t>(ObjectChanges::kKept, list.members.size());
    ++list.looks;
    list.changed.clear();
    if (!list.rebuilt) list.left.clear();
    list.rebuilt = false;
    if (!list.left.empty()) list.lastLeft = list.looks;
    if (whole) {
        for (size_t k = 0; k < list.members.size(); ++k) Examine(list, k, world.world);
    } else {
        for (std::uint32_t k : list.unseen) Examine(list, k, world.world);
        for (std::uint64_t n = list.namedAt; n < named; ++n) {
            const std::uint64_t object = ObjectChanges::NameAt(n);
            auto at = std::lower_bound(list.byObject.begin(), list.byObject.end(),
                                       std::pair<std::uint64_t, std::uint32_t>{object, 0});
            for (; at != list.byObject.end() && at->first == object; ++at)
                Examine(list, at->second, world.world);
        }
    }
    list.looked = true;
    list.lookedAt = changes;
    list.lookedIn = world;
    list.namedAt = named;
    list.unnamedAt = unnamed;
    list.unseen.clear();
    return list;
}

/// True when the member's shape, as the look found it, is so far from the
/// axis-aligned box that no shape test can find them touching: apart along
/// a world axis by more than both reaches, with a hundredth of them, a
/// thousandth of a unit and a hundred-thousandth of the shape's whole reach
/// to spare for the tests' own allowances for touching and for rounding.
bool ClearlyApart(const Member& m, Vector3 center, Vector3 halfExtents) {
    const Vector3& reach = m.boundsReach;
    const float spare = 1e-3f + 1e-5f * (reach.x + reach.y + reach.z);
    for (int j = 0; j < 3; ++j)
        if (std::fabs(m.boundsCenter[j] - center[j]) >
            (reach[j] + std::fabs(halfExtents[j])) * 1.01f + spare)
            return true;
    return false;
}

/// Calls `found` for every collider of the running world on the layers of
/// `layerMask` that takes part and passes `test`, oldest first.
template <class Test, class Found>
void ForEachTakingPart(int layerMask, Test&& test, Found&& found) {
    for (const Member& m :
         LookedAt(layerMask, QueryWorld::Now(), Physics::Changes(layerMask), false).members)
        if (m.takesPart && test(*m.collider)) found(*m.collider);
}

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
    ForEachTakingPart(
        layerMask, [&](const Collider& c) { return c.IntersectRay(unit, maxDistance, candidate); },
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
    ForEachTakingPart(
        layerMask, [&](const Collider& c) { return c.IntersectRay(unit, maxDistance, candidate); },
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
    ForEachTakingPart(
        layerMask, [&](const Collider& c) { return c.OverlapsBox(center, halfExtents); },
        [&](Collider& c) { found.push_back(&c); });
    std::sort(found.begin(), found.end(), ComesFirst);
}

bool KeptOverlapBox::Asks(Vector3 center, Vector3 halfExtents, int layerMask, const Engine* engine,
                          std::uint64_t run) const {
    return known_ && layerMask_ == layerMask && engine_ == engine && run_ == run &&
           SameBits(center_, center) && SameBits(halfExtents_, halfExtents);
}

bool Physics::OverlapBox(Vector3 center, Vector3 halfExtents, int layerMask, KeptOverlapBox& kept) {
    // Asked every frame by every stack: while nothing on the layers changed,
    // this is all it costs.
    const std::uint64_t changes = Changes(layerMask);
    const Engine* engine = Engine::TryCurrent();
    if (kept.changes_ == changes &&
        kept.Asks(center, halfExtents, layerMask, engine, engine ? engine->runId() : 0))
        return false;
    return OverlapBoxAgain(center, halfExtents, layerMask, kept, changes);
}

bool Physics::OverlapBoxAgain(Vector3 center, Vector3 halfExtents, int layerMask,
                              KeptOverlapBox& kept, std::uint64_t changes) {
    const Engine* engine = Engine::TryCurrent();
    const QueryWorld world = QueryWorld::Now();
    const LayerList& list = LookedAt(layerMask, world, changes, true);
    // Whether the member is in the answer as things stand.
    const auto inBox = [&](const Member& m) {
        return m.takesPart && !ClearlyApart(m, center, halfExtents) &&
               m.collider->OverlapsBox(center, halfExtents);
    };
    bool again =
        !kept.Asks(center, halfExtents, layerMask, engine, world.run) || kept.list_ != list.id;
    if (!again) {
        // Only a collider that changed can change the answer, and only by
        // coming into it or leaving it: the order goes by what never changes.
        const auto found = [&](const Collider* c) {
            return std::find(kept.found_.begin(), kept.found_.end(), c) != kept.found_.end();
        };
        const auto matters = [&](const Member& m) { return found(m.collider) != inBox(m); };
        if (kept.look_ + 1 == list.looks) {
            again = std::any_of(list.left.begin(), list.left.end(), found);
            for (std::uint32_t k : list.changed)
                if (again || (again = matters(list.members[k]))) break;
        } else if (list.lastLeft > kept.look_) {
            again = true;  // it missed looks, and a collider left in one of them
        } else {
            for (const Member& m : list.members)
                if (m.changedAt > kept.look_ && (again = matters(m))) break;
        }
    }
    kept.changes_ = changes;
    kept.list_ = list.id;
    kept.look_ = list.looks;
    if (!again) return false;
    kept.fresh_.clear();
    for (const Member& m : list.members)
        if (inBox(m)) kept.fresh_.push_back(m.collider);
    std::sort(kept.fresh_.begin(), kept.fresh_.end(), ComesFirst);
    const bool differs = !kept.known_ || kept.fresh_ != kept.found_;
    kept.found_.swap(kept.fresh_);
    kept.center_ = center;
    kept.halfExtents_ = halfExtents;
    kept.layerMask_ = layerMask;
    kept.engine_ = engine;
    kept.run_ = world.run;
    kept.known_ = true;
    return differs;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    std::vector<Collider*> found;
    if (radius < 0) return found;
    ForEachTakingPart(
        layerMask, [&](const Collider& c) { return c.OverlapsSphere(center, radius); },
        [&](Collider& c) { found.push_back(&c); });
    std::sort(found.begin(), found.end(), ComesFirst);
    return found;
}

}  // namespace engine
