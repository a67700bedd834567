/// @file FreshQueries.h
/// What a physics box query must find, worked out the long way round, for
/// the tests of the queries that keep their answers: every collider of the
/// process, its part in the running world looked at afresh, in the
/// documented order (the object's creation, then the collider's).
#pragma once

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

namespace testsupport {

inline std::vector<engine::Collider*> EveryColliderTouching(engine::Vector3 center,
                                                            engine::Vector3 half, int layerMask) {
    engine::Engine* running = engine::Engine::TryCurrent();
    std::vector<engine::Collider*> found;
    for (engine::Collider* c = engine::Collider::First(); c; c = c->Next()) {
        const engine::GameObject& object = c->gameObject();
        bool pending = c->destroyPending();
        for (const engine::GameObject* o = &object; o; o = o->parent())
            pending = pending || o->destroyPending();
        const bool here = !running || &object.world() == &running->world();
        if (here && c->enabled() && object.activeInHierarchy() && !pending &&
            engine::Physics::LayerInMask(object.layer(), layerMask) && c->OverlapsBox(center, half))
            found.push_back(c);
    }
    std::sort(found.begin(), found.end(), [](const engine::Collider* a, const engine::Collider* b) {
        return std::tuple(a->gameObject().InstanceId(), a->InstanceId()) <
               std::tuple(b->gameObject().InstanceId(), b->InstanceId());
    });
    return found;
}

}  // namespace testsupport
