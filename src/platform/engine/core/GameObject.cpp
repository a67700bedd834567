/// @file GameObject.cpp
#include "platform/engine/core/GameObject.h"

#include <bit>
#include <utility>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/ObjectChanges.h"
#include "platform/engine/core/World.h"

namespace engine {

// Keeps a scene object's name, tag, active state and components, and tells the world and the
// change counters when they alter. The setters return early on an equal value, so a repeated call
// moves no counter. Switching an object on or off settles the flags of the whole subtree before
// the world hears of it.
GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    std::string before = std::exchange(name_, std::move(name));
    world_.Rename(*this, before);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string before = std::exchange(tag_, std::move(tag));
    if (stateWatched_) CountStateChange();
    world_.Retag(*this, before);
}

void GameObject::WatchState() {
    stateWatched_ = true;
    WatchStateBelow();
}

void GameObject::WatchStateBelow() {
    // Stopping at the first flagged object keeps repeated calls cheap and relies on the ancestors
    // of a flagged object being flagged too.
    for (GameObject* o = this; o && !o->stateBelow_; o = o->parent()) o->stateBelow_ = true;
}

GameObject::~GameObject() {
    // Components first, so their destructors still see a whole object.
    for (auto& c : components_) c.reset();
}

std::uint64_t GameObject::PresenceChanges(int layerMask) {
    std::uint64_t sum = 0;
    // Each pass handles the lowest set bit and clears it: mask 10 (binary 1010) adds slots 1 and
    // 3, then ends. An empty mask sums to 0, and -1 covers all 32 layers.
    for (auto bits = static_cast<std::uint32_t>(layerMask); bits != 0; bits &= bits - 1)
        sum += presenceChanges_[std::countr_zero(bits)];
    return sum;
}

void GameObject::CountPresenceChange(std::uint32_t layers) {
    // Counted for every watched object below one: which they are is not said.
    if (layers != 0) ObjectChanges::CountUnnamed();
    for (; layers != 0; layers &= layers - 1) ++presenceChanges_[std::countr_zero(layers)];
}

void GameObject::CountOwnChange() const {
    if (!transform_.watched()) return;
    // A layer outside 0 to 31 gives no bit, and countr_zero(0) would be 32, one past the end of
    // the array. The object is still named below.
    if (const std::uint32_t bit = LayerBit(layer_); bit != 0)
        ++presenceChanges_[std::countr_zero(bit)];
    ObjectChanges::Name(InstanceId());
}

void CountTreeChange(const Transform& root) {
    // Nothing below a transform with no watched layers is watched.
    if (root.watchedLayers() == 0) return;
    root.gameObject().CountOwnChange();
    for (const Transform* child : root.children()) CountTreeChange(*child);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().world().CreateObject(std::move(name), parent);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* up = transform_.parent();
    const bool now = activeSelf_ && (!up || up->gameObject().activeInHierarchy_);
    // Children follow this object only: unchanged here means unchanged there.
    if (now == activeInHierarchy_) return;
    // Stored before the recursion because each child works out its own state from this flag.
    activeInHierarchy_ = now;
    if (stateWatched_) CountStateChange();
    world_.RelistComponents(*this);
    CountOwnChange();
    if (now)
        ++world_.activeObjects_;
    else
        --world_.activeObjects_;
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the refresh overwrites it, since the world is given the old state. Under an
    // inactive parent it is false before and after, yet the world is still told.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    world_.OnActiveChanged(*this, was);
}

GameObject* GameObject::GetChild(int index) const {
    Transform* c = transform_.GetChild(index);
    return c ? &c->gameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? &t->gameObject() : nullptr;
}

int GameObject::RootIndex() const {
    int index = 0;
    for (const auto& o : world_.objects()) {
        if (o.get() == this) return index;
        if (!o->transform().parent()) ++index;
    }
    return -1;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    ++componentChanges_;
    if (stateWatched_) CountStateChange();
    // Most objects carry one or two: the second comes without a move.
    if (components_.empty()) components_.reserve(2);
    components_.push_back(std::move(component));
    // Told last, when the component has its owner and GetComponent can already find it.
    world_.OnComponentAttached(c);
}

}  // namespace engine
