/// @file World.cpp
#include "platform/engine/core/World.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ObjectChanges.h"

namespace engine {

World::~World() {
    Clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    raw->named_ = &named_[raw->name()];
    nameListChanges_ += raw->named_->empty();  // the name's first object
    raw->named_->push_back(raw);               // the newest: the list's end
    ++activeObjects_;                          // a new object is active and has no parent yet
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

void World::Destroy(GameObject* object, double delaySeconds) {
    if (!object || object->destroyPending_) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({object, Time::time() + delaySeconds});
        return;
    }
    object->destroyPending_ = true;
    if (object->stateBelow_) GameObject::CountStateChange();
    RelistComponents(*object);
    CountTreeChange(object->transform());
    pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    ++component->owner_->componentChanges_;
    if (component->owner_->stateWatched_) GameObject::CountStateChange();
    OnSwitched(*component);
    component->gameObject().CountOwnChange();
    pendingComponentDestroy_.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        // Only whole trees survive; detach to the root as the engine must.
        object->transform().SetParent(nullptr, true);
    }
    object->persistent_ = true;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    if (tag != kUntagged) {
        const auto it = tagged_.find(tag);
        if (it == tagged_.end()) return nullptr;
        for (GameObject* o : it->second)
            if (!o->destroyPending_ && o->activeInHierarchy()) return o;
        return nullptr;
    }
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (tag != kUntagged) {
        const auto it = tagged_.find(tag);
        if (it != tagged_.end())
            for (GameObject* o : it->second)
                if (!o->destroyPending_ && o->activeInHierarchy()) out.push_back(o);
        return out;
    }
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Index loop: Awake may create more objects, which are appended.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i].get();
        if (c && !c->destroyPending_ && c->gameObject().activeInHierarchy()) AwakeAndEnable(*c);
    }
    pendingAwake_.clear();
}

void World::OnComponentAttached(Component& component) {
    // Not started yet: it joins the updater lists once it is.
    AddToTypes(component);
    if (component.gameObject().activeInHierarchy()) AwakeAndEnable(component);
}

void World::AwakeAndEnable(Component& c) {
    if (batchDepth_ > 0) {
        pendingAwake_.emplace_back(&c);
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.destroyPending_ || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void World::OnEnabledChanged(Component& c) {
    if (c.owner_->stateWatched_) GameObject::CountStateChange();
    OnSwitched(c);
    if (!c.gameObject().activeInHierarchy() || !c.awoken_) return;
    if (c.enabled_) {
        AwakeAndEnable(c);
    } else {
        DisableComponent(c);
    }
}

void World::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    bool now = object.activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

void World::Activate(GameObject& object) {
    if (!object.activeSelf_) return;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.destroyPending_) AwakeAndEnable(c);
        if (!object.activeInHierarchy()) return;  // a hook switched it off again
    }
    for (size_t i = 0; i < object.transform().children().size(); ++i)
        Activate(object.transform().children()[i]->gameObject());
}

void World::Deactivate(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        DisableComponent(c);
        // Sequences stop when their object goes inactive, as they would on
        // any component engine; delayed calls keep going.
        if (scheduler_) scheduler_->StopAllOwnedBy(c);
    }
    for (size_t i = 0; i < object.transform().children().size(); ++i) {
        GameObject& child = object.transform().children()[i]->gameObject();
        if (child.activeSelf_) Deactivate(child);
    }
}

void World::RunStarts() {
    const size_t count = pendingStart_.size();
    // The first `parkedStarts_` wait for their object or themselves to be
    // switched on; until something is, a frame looks only at the newcomers.
    const size_t from = startsMayWake_ ? 0 : parkedStarts_;
    if (from >= count) return;
    startsMayWake_ = false;
    // Compacted in place, in queue order: Start calls may append (and move
    // the buffer), so entries are reached by index.
    size_t kept = from;
    for (size_t i = from; i < count; ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || c->destroyPending_) continue;
        if (!c->enabled_ || !c->owner_->activeInHierarchy_) {  // isActiveAndEnabled, inline
            if (kept != i) pendingStart_[kept] = std::move(pendingStart_[i]);
            ++kept;
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        Relist(*c);
        c->Start();
    }
    // What arrived during Start calls stays queued behind, for the next frame.
    pendingStart_.erase(pendingStart_.begin() + static_cast<long>(kept),
                        pendingStart_.begin() + static_cast<long>(count));
    parkedStarts_ = kept;
}

void World::RunUpdates() {
    CallOnLive<&Component::Update, false>(updates_);
}

void World::RunPausedFrame() {
    const size_t waiting = pendingStart_.size();
    for (size_t i = 0; i < waiting; ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
        if (!c->UpdatesWhileApplicationPaused()) continue;
        c->started_ = true;
        c->startQueued_ = false;
        Relist(*c);
        c->Start();
    }
    CallOnLive<&Component::Update, true>(updates_);
}

void World::SendToLive(const std::function<void(Component&)>& fn) {
    std::vector<Ref<Component>> live;
    for (const auto& o : objects_) {
        if (o->destroyPending_ || !o->activeInHierarchy()) continue;
        for (Component* c : o->GetComponents<Component>())
            if (c->awoken_ && c->enabled_ && !c->destroyPending_) live.emplace_back(c);
    }
    // A hook may destroy or switch off others; those are skipped.
    for (Ref<Component>& ref : live)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled() && !c->destroyPending_) fn(*c);
}

void World::RunLateUpdates() {
    CallOnLive<&Component::LateUpdate, false>(lateUpdates_);
}

namespace {

/// The order the frame visits components in.
bool CalledBefore(const Component* a, const Component* b) {
    const std::uint64_t ownerA = a->gameObject().InstanceId();
    const std::uint64_t ownerB = b->gameObject().InstanceId();
    return ownerA != ownerB ? ownerA < ownerB : a->InstanceId() < b->InstanceId();
}

}  // namespace

template <void (Component::*Hook)(), bool PausedOnly>
void World::CallOnLive(Updaters& updaters) {
    // A pass inside a pass over the same list (no caller does this) resumes
    // the outer one where it stood: kept by key, as what it stood on may go.
    const bool nested = updaters.walking;
    std::uint64_t outerOwner = updaters.atOwner, outerComponent = updaters.atComponent;
    if (nested && updaters.at) {
        outerOwner = updaters.at->gameObject().InstanceId();
        outerComponent = updaters.at->InstanceId();
    }
    updaters.walking = true;
    updaters.at = nullptr;
    updaters.atOwner = 0;
    updaters.atComponent = 0;
    // The list changes as hooks switch things: after a change the pass
    // finds the first component after the one it stood on.
    std::uint64_t seen = updaters.changes;
    Component* const* list = updaters.list.data();
    size_t count = updaters.list.size();
    for (size_t i = 0; i < count;) {
        Component* c = list[i++];
        updaters.at = c;
        if constexpr (PausedOnly) {
            if (c->UpdatesWhileApplicationPaused()) (c->*Hook)();
        } else {
            (c->*Hook)();
        }
        if (updaters.changes != seen) {
            seen = updaters.changes;
            list = updaters.list.data();
            count = updaters.list.size();
            i = updaters.Next();
        }
    }
    updaters.at = nullptr;
    if (nested) {
        updaters.atOwner = outerOwner;
        updaters.atComponent = outerComponent;
        ++updaters.changes;  // the outer pass finds its place again
    } else {
        updaters.walking = false;
    }
}

bool World::Updaters::Ahead(const Component& component) const {
    if (at) return CalledBefore(at, &component);
    const std::uint64_t owner = component.gameObject().InstanceId();
    return owner > atOwner || (owner == atOwner && component.InstanceId() > atComponent);
}

size_t World::Updaters::Next() const {
    return static_cast<size_t>(
        std::partition_point(list.begin(), list.end(),
                             [&](const Component* c) { return !Ahead(*c); }) -
        list.begin());
}

void World::Updaters::Insert(Component& component) {
    list.insert(std::upper_bound(list.begin(), list.end(), &component, CalledBefore), &component);
    ++changes;
}

void World::Updaters::Remove(Component& component) {
    const auto place = std::lower_bound(list.begin(), list.end(), &component, CalledBefore);
    if (place == list.end() || *place != &component) return;
    list.erase(place);
    ++changes;
    if (walking && at == &component) {  // the pass stands on it: keep where by key
        atOwner = component.gameObject().InstanceId();
        atComponent = component.InstanceId();
        at = nullptr;
    }
}

void World::Updaters::Clear() {
    list.clear();
    ++changes;
    at = nullptr;
}

void World::Relist(Component& c) {
    if (!c.hasUpdate_ && !c.hasLateUpdate_) return;
    const bool live = Live(c);
    if (live == c.listed_) return;
    c.listed_ = live;
    if (live) {
        if (c.hasUpdate_) updates_.Insert(c);
        if (c.hasLateUpdate_) lateUpdates_.Insert(c);
    } else {
        if (c.hasUpdate_) updates_.Remove(c);
        if (c.hasLateUpdate_) lateUpdates_.Remove(c);
    }
}

void World::RelistComponents(GameObject& object) {
    for (const auto& c : object.components_) OnSwitched(*c);
}

void World::OnSwitched(Component& c) {
    Relist(c);
    // Parked starts are looked at again only when one of them may go (or
    // has gone); a frame with none is spared the walk.
    if (c.startQueued_ && !c.started_ &&
        (c.destroyPending_ || c.owner_->destroyPending_ ||
         (c.enabled_ && c.owner_->activeInHierarchy_)))
        startsMayWake_ = true;
}

const std::vector<Component*>& World::OfType(const std::type_info& type,
                                             bool (*is)(Component*)) const {
    const auto [it, added] = typed_.try_emplace(type);
    Typed& typed = it->second;
    if (added) {
        listsOf_.clear();  // a class may belong in the new list too
        typed.is = is;
        for (const auto& o : objects_)
            for (const auto& c : o->components_)
                if (is(c.get())) typed.list.push_back(c.get());
    }
    return typed.list;
}

std::vector<World::Typed*>& World::ListsOf(Component& component) const {
    const auto [it, added] = listsOf_.try_emplace(&typeid(component));
    if (added)
        for (auto& [type, typed] : typed_)
            if (typed.is(&component)) it->second.push_back(&typed);
    return it->second;
}

void World::AddToTypes(Component& component) {
    for (Typed* typed : ListsOf(component))
        typed->list.insert(
            std::upper_bound(typed->list.begin(), typed->list.end(), &component, CalledBefore),
            &component);
}

void World::ForgetInTypes(Component& component) {
    for (Typed* typed : ListsOf(component)) {
        const auto at =
            std::lower_bound(typed->list.begin(), typed->list.end(), &component, CalledBefore);
        if (at != typed->list.end() && *at == &component) typed->list.erase(at);
    }
}

void World::CollectDoomed(GameObject& object, std::vector<GameObject*>& out) {
    // Whatever was marked came with all it holds: nothing below needs a look.
    if (object.doomed_) return;
    object.doomed_ = true;
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectDoomed(child->gameObject(), out);
}

void World::FlushDestroyed(double gameTime) {
    for (auto& d : delayedDestroys_) {
        if (d.object && d.due <= gameTime + 1e-9) {
            Destroy(d.object.get());
            d.object.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

    // OnDestroy hooks may destroy more; a few rounds settle any sane cascade.
    for (int round = 0; round < 16; ++round) {
        if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& owner = c->gameObject();
            DisableComponent(*c);
            if (c->awoken_) c->OnDestroy();
            if (scheduler_) {
                scheduler_->StopAllOwnedBy(*c);
                scheduler_->CancelAllOwnedBy(*c);
            }
            ForgetInTypes(*c);
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
            ++owner.componentChanges_;
        }
        std::vector<GameObject*> roots;
        for (auto& ref : pendingDestroy_)
            if (ref) roots.push_back(ref.get());
        pendingDestroy_.clear();
        DestroyNow(std::move(roots));
    }
    Log::Warning("World: destroy cascade did not settle after 16 rounds");
}

void World::DestroyNow(std::vector<GameObject*> roots) {
    if (roots.empty()) return;
    // Reused from the last destroy (a destroy inside this one starts afresh).
    std::vector<GameObject*> doomed = std::move(doomedSpare_);
    doomed.clear();
    for (GameObject* root : roots) CollectDoomed(*root, doomed);
    for (GameObject* o : doomed) {
        o->destroyPending_ = true;
        if (o->stateBelow_) GameObject::CountStateChange();
        RelistComponents(*o);
        o->CountOwnChange();
        bool active = o->activeInHierarchy();
        for (auto& c : o->components_) {
            if (active) DisableComponent(*c);
            if (c->awoken_) c->OnDestroy();
            if (scheduler_) {
                scheduler_->StopAllOwnedBy(*c);
                scheduler_->CancelAllOwnedBy(*c);
            }
        }
        if (scheduler_) scheduler_->CancelAllOwnedBy(*o);
    }
    std::uint64_t firstId = UINT64_MAX;
    for (GameObject* o : doomed) {
        Transform* parent = o->transform().parent();
        if (parent && !parent->gameObject().doomed_) o->transform().DetachFromParent();
        // Out of the updater lists since it was marked; its OnDestroy
        // hooks cannot make it live again.
        for (auto& c : o->components_) ForgetInTypes(*c);
        firstId = std::min(firstId, o->InstanceId());
    }
    for (GameObject* o : doomed) {
        if (o->activeInHierarchy()) --activeObjects_;
        ForgetName(*o);
        if (o->tag() != kUntagged) Retag(*o, o->tag());  // out of the tag's list
    }
    // Kept in creation order, that is by InstanceId: nothing before the
    // oldest that goes needs a look.
    const auto from = std::lower_bound(objects_.begin(), objects_.end(), firstId,
                                       [](const std::unique_ptr<GameObject>& o, std::uint64_t id) {
                                           return o->InstanceId() < id;
                                       });
    objects_.erase(std::remove_if(from, objects_.end(),
                                  [](const std::unique_ptr<GameObject>& p) { return p->doomed_; }),
                   objects_.end());
    doomed.clear();
    doomedSpare_ = std::move(doomed);
}

size_t World::NameHash::Of(std::string_view name) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    const char* p = name.data();
    size_t n = name.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (n > 0) {
        std::uint64_t word = 0;
        for (size_t i = 0; i < n; ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        h = (h ^ word) * 0xC4CEB9FE1A85EC53ull;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

const std::vector<GameObject*>& World::ObjectsNamed(std::string_view name) const {
    static const std::vector<GameObject*> kNone;
    const auto it = named_.find(name);
    return it == named_.end() ? kNone : it->second;
}

namespace {

/// Where `object` stands (or would stand) in a list of objects by InstanceId.
std::vector<GameObject*>::iterator PlaceIn(std::vector<GameObject*>& list,
                                           const GameObject& object) {
    return std::lower_bound(
        list.begin(), list.end(), &object,
        [](const GameObject* a, const GameObject* b) { return a->InstanceId() < b->InstanceId(); });
}

/// Takes `object` out of a list by InstanceId, if it is there; whether it was.
bool TakeOut(std::vector<GameObject*>& list, const GameObject& object) {
    const auto at = PlaceIn(list, object);
    if (at == list.end() || *at != &object) return false;
    list.erase(at);
    return true;
}

}  // namespace

// A name's list stays when it empties: the same names come back with every
// level and every flight, and an entry made afresh costs a node each time.
// NameListChanges still counts a name's first object and the loss of its last.

void World::ForgetName(GameObject& object) {
    if (std::vector<GameObject*>* list = std::exchange(object.named_, nullptr))
        if (TakeOut(*list, object) && list->empty()) ++nameListChanges_;
}

void World::Rename(GameObject& object, const std::string&) {
    ForgetName(object);
    object.named_ = &named_[object.name()];
    nameListChanges_ += object.named_->empty();
    object.named_->insert(PlaceIn(*object.named_, object), &object);
}

void World::Retag(GameObject& object, const std::string& before) {
    if (before != kUntagged) {
        if (const auto it = tagged_.find(before); it != tagged_.end()) {
            TakeOut(it->second, object);
            if (it->second.empty()) tagged_.erase(it);
        }
    }
    if (object.tag() == kUntagged || object.doomed_) return;
    std::vector<GameObject*>& now = tagged_[object.tag()];
    now.insert(PlaceIn(now, object), &object);
}

void World::DestroySceneObjects() {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->persistent_) roots.push_back(o.get());
    DestroyNow(std::move(roots));
    pendingDestroy_.clear();
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
}

void World::Clear() {
    DestroyNow(RootObjects());
    objects_.clear();
    named_.clear();
    tagged_.clear();
    ++nameListChanges_;
    activeObjects_ = 0;
    updates_.Clear();
    lateUpdates_.Clear();
    typed_.clear();
    listsOf_.clear();
    pendingAwake_.clear();
    pendingStart_.clear();
    parkedStarts_ = 0;
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    delayedDestroys_.clear();
}

void Destroy(GameObject* object, double delaySeconds) {
    Engine::Current().world().Destroy(object, delaySeconds);
}

void Destroy(Component* component) {
    Engine::Current().world().Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    Engine::Current().world().DontDestroyOnLoad(object);
}

}  // namespace engine
