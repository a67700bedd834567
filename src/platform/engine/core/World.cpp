/// @file World.cpp
#include "platform/engine/core/World.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"

namespace engine {

World::~World() {
    Clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    const auto [named, first] = named_.try_emplace(raw->name());
    named->second.push_back(raw);  // the newest: the list's end
    nameListChanges_ += first;
    ++activeObjects_;  // a new object is active and has no parent yet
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
    GameObject::CountPresenceChange(object->transform().watchedLayers());
    pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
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
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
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
    AddUpdater(component);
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
    startsMayWake_ = true;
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
        if (!c->isActiveAndEnabled()) {
            if (kept != i) pendingStart_[kept] = std::move(pendingStart_[i]);
            ++kept;
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        c->Start();
    }
    // What arrived during Start calls stays queued behind, for the next frame.
    pendingStart_.erase(pendingStart_.begin() + static_cast<long>(kept),
                        pendingStart_.begin() + static_cast<long>(count));
    parkedStarts_ = kept;
}

void World::RunUpdates() {
    CallOnLive(updates_, &Component::Update);
}

void World::RunPausedFrame() {
    const size_t waiting = pendingStart_.size();
    for (size_t i = 0; i < waiting; ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
        if (!c->UpdatesWhileApplicationPaused()) continue;
        c->started_ = true;
        c->startQueued_ = false;
        c->Start();
    }
    ++passDepth_;
    const size_t count = updates_.list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updates_.list[i];
        if (!c || !c->UpdatesWhileApplicationPaused()) continue;
        const GameObject& o = *c->owner_;
        if (o.destroyPending_ || !o.activeInHierarchy()) continue;
        if (c->enabled_ && c->started_ && !c->destroyPending_) c->Update();
    }
    if (--passDepth_ == 0) JoinUpdaters();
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
    CallOnLive(lateUpdates_, &Component::LateUpdate);
}

void World::CallOnLive(const Updaters& updaters, void (Component::*hook)()) {
    // Objects and components added during the pass wait for the next frame.
    ++passDepth_;
    const size_t count = updaters.list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters.list[i];
        if (!c) continue;
        // Checked for every component: one may switch its own object off.
        const GameObject& o = *c->owner_;
        if (o.destroyPending_ || !o.activeInHierarchy()) continue;
        if (c->enabled_ && c->started_ && !c->destroyPending_) (c->*hook)();
    }
    if (--passDepth_ == 0) JoinUpdaters();
}

namespace {

/// The order the frame visits components in.
bool CalledBefore(const Component* a, const Component* b) {
    const std::uint64_t ownerA = a->gameObject().InstanceId();
    const std::uint64_t ownerB = b->gameObject().InstanceId();
    return ownerA != ownerB ? ownerA < ownerB : a->InstanceId() < b->InstanceId();
}

}  // namespace

void World::Updaters::Add(Component& component, bool walking) {
    if (walking) {
        added.push_back(&component);
        return;
    }
    list.insert(std::upper_bound(list.begin(), list.end(), &component, CalledBefore), &component);
}

void World::Updaters::Forget(Component& component, bool walking) {
    std::erase(added, &component);
    if (walking) {
        // The pass walking the list keeps its places; the gap closes after it.
        const auto at = std::find(list.begin(), list.end(), &component);
        if (at == list.end()) return;
        *at = nullptr;
        gaps = true;
        return;
    }
    const auto at = std::lower_bound(list.begin(), list.end(), &component, CalledBefore);
    if (at != list.end() && *at == &component) list.erase(at);
}

void World::Updaters::Join() {
    if (gaps) {
        std::erase(list, nullptr);
        gaps = false;
    }
    for (Component* c : std::exchange(added, {})) Add(*c, false);
}

void World::Updaters::Clear() {
    list.clear();
    added.clear();
    gaps = false;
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
    const auto [it, added] = listsOf_.try_emplace(typeid(component));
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

void World::AddUpdater(Component& component) {
    if (component.hasUpdate_) updates_.Add(component, passDepth_ > 0);
    if (component.hasLateUpdate_) lateUpdates_.Add(component, passDepth_ > 0);
}

void World::ForgetUpdater(Component& component) {
    if (component.hasUpdate_) updates_.Forget(component, passDepth_ > 0);
    if (component.hasLateUpdate_) lateUpdates_.Forget(component, passDepth_ > 0);
}

void World::JoinUpdaters() {
    updates_.Join();
    lateUpdates_.Join();
}

void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) const {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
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
            ForgetUpdater(*c);
            ForgetInTypes(*c);
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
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
    std::vector<GameObject*> doomed;
    std::unordered_set<GameObject*> seen;
    for (GameObject* root : roots) {
        std::vector<GameObject*> subtree;
        CollectSubtree(*root, subtree);
        for (GameObject* o : subtree)
            if (seen.insert(o).second) doomed.push_back(o);
    }
    for (GameObject* o : doomed) {
        o->destroyPending_ = true;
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
    for (GameObject* o : doomed) {
        Transform* parent = o->transform().parent();
        if (parent && !seen.count(&parent->gameObject())) o->transform().DetachFromParent();
        for (auto& c : o->components_) {
            ForgetUpdater(*c);
            ForgetInTypes(*c);
        }
    }
    for (GameObject* o : doomed) {
        if (o->activeInHierarchy()) --activeObjects_;
        o->doomed_ = true;
    }
    // Marked rather than looked up: the world holds far more objects than go.
    for (GameObject* o : doomed) ForgetName(*o);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->doomed_; });
}

const std::vector<GameObject*>& World::ObjectsNamed(std::string_view name) const {
    static const std::vector<GameObject*> kNone;
    const auto it = named_.find(name);
    return it == named_.end() ? kNone : it->second;
}

void World::ForgetName(const GameObject& object) {
    const auto it = named_.find(object.name());
    if (it == named_.end()) return;
    std::erase(it->second, &object);
    if (it->second.empty()) {
        named_.erase(it);
        ++nameListChanges_;
    }
}

void World::Rename(GameObject& object, const std::string& before) {
    if (const auto it = named_.find(before); it != named_.end()) {
        std::erase(it->second, &object);
        if (it->second.empty()) {
            named_.erase(it);
            ++nameListChanges_;
        }
    }
    const auto [named, first] = named_.try_emplace(object.name());
    nameListChanges_ += first;
    std::vector<GameObject*>& now = named->second;
    const auto at = std::upper_bound(
        now.begin(), now.end(), &object,
        [](const GameObject* a, const GameObject* b) { return a->InstanceId() < b->InstanceId(); });
    now.insert(at, &object);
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
