/// @file GameObject.h
/// A scene object: name, tag, layer, active flag, transform, components.
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace engine {

class World;

inline constexpr const char* kUntagged = "Untagged";

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    /// Creates an object in the running engine's world (under `parent` if given).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerChanges_;
    }
    /// Counts SetLayer calls that changed a layer, in every world: the
    /// physics queries keep their per-layer lists of colliders until it moves.
    static std::uint64_t LayerChanges() { return layerChanges_; }
    /// Counts, in every world and for the layers in `layerMask`, the changes
    /// besides layers and made or destroyed colliders that can change what a
    /// physics query finds, to the objects on those layers whose colliders a
    /// query has looked at (Transform::WatchMoves): turning active or
    /// inactive, being marked for destroying (or a parent being marked) or
    /// given another parent, a component switched on or off, and moving
    /// (itself or through a parent). While it and the other two stand, a
    /// query with that mask asked again gives the same answer.
    static std::uint64_t PresenceChanges(int layerMask);
    /// Counts a change for each layer in `layers` (one bit per layer).
    static void CountPresenceChange(std::uint32_t layers);
    /// The bit of `layer` in a mask; none for a layer no mask can name.
    static std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    /// Counts a change to this object itself, when a query has looked at it.
    void CountOwnChange() const;
    /// Counts, in every world, the changes that can alter what a search
    /// finds among the objects WatchState was called for: one turning active
    /// or inactive, being marked for destroying (or a parent being marked) or
    /// given another parent, its tag changed, a component added to it,
    /// switched on or off or marked for destroying; and whatever the search's
    /// own components report through CountStateChange. While it stands, such
    /// a search asked again gives the same answer.
    static std::uint64_t StateChanges() { return stateChanges_; }
    static void CountStateChange() { ++stateChanges_; }
    /// From now on the changes above to this object count in StateChanges.
    void WatchState();

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and under active parents. Kept up to date by SetActive
    /// and re-parenting, so the per-frame passes read it without walking up.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const {
        Transform* p = transform_.parent();
        return p ? &p->gameObject() : nullptr;
    }
    GameObject* GetChild(int index) const;
    int childCount() const { return transform_.childCount(); }
    /// Finds a descendant by a "/"-separated path of names.
    GameObject* FindChild(std::string_view path) const;

    World& world() const { return world_; }
    bool destroyPending() const { return destroyPending_; }
    bool persistent() const { return persistent_; }
    int RootIndex() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // A class that declares no Update of its own inherits the empty one:
        // the world then need not visit it every frame.
        raw->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        raw->hasPointerClick_ = !std::is_same_v<decltype(&T::OnPointerClick),
                                                void (Component::*)(const PointerEventData&)>;
        Attach(std::move(component));
        return raw;
    }

    /// First component of type T (enabled or not), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    /// Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Counts the changes to this object's components: one added, marked for
    /// destroying or taken away. While it stands GetComponent gives the same.
    std::uint64_t componentChanges() const { return componentChanges_; }

private:
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    /// Recomputes activeInHierarchy from the parent's and passes a change down.
    void RefreshActiveInHierarchy();

    World& world_;
    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    static inline std::uint64_t presenceChanges_[32] = {};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool doomed_ = false;        ///< going in the destroy World::DestroyNow is making
    bool stateWatched_ = false;  ///< WatchState was called for it
    bool stateBelow_ = false;    ///< it or an object below it is stateWatched_
    static inline std::uint64_t stateChanges_ = 0;
    /// Notes a watched object at or below this one, here and above.
    void WatchStateBelow();
    /// Its list in the world's name index (the index's lists stay in place).
    std::vector<GameObject*>* named_ = nullptr;
    bool persistent_ = false;
    std::uint64_t componentChanges_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
