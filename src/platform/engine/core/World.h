/// @file World.h
/// Owns every live GameObject and drives the component lifecycle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/GameObject.h"

namespace engine {

/// The set of live objects of the running game. Objects are kept in creation
/// order; every query that returns several objects returns them in that order.
class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    /// Destroys at the end of this frame, or once `delaySeconds` of game time
    /// have passed. Children go with their parent.
    void Destroy(GameObject* object, double delaySeconds = 0);
    void Destroy(Component* component);
    /// Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Queries. Inactive objects are skipped unless includeInactive.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfType(typeid(T), &IsA<T>))
            if (Found(*c, includeInactive)) return ComponentCast<T>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : OfType(typeid(T), &IsA<T>))
            if (Found(*c, includeInactive)) out.push_back(ComponentCast<T>(c));
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// The objects of one name, in creation order (as `objects()` lists them).
    const std::vector<GameObject*>& ObjectsNamed(std::string_view name) const;
    /// Counts, in every world, the times a name got its first object or lost
    /// its last, and every clearing of a world: while it stands, the list
    /// `ObjectsNamed` gave for a name is still that name's list.
    static std::uint64_t NameListChanges() { return nameListChanges_; }
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size(); }
    /// How many of them are active in the hierarchy (those waiting for the
    /// end of the frame to be destroyed included), kept as they change.
    size_t ActiveObjectCount() const { return activeObjects_; }

    /// Defers Awake/OnEnable of everything created until the outermost End.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Frame phases, called by the Engine.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    /// A frame of a paused application: Start and Update of the components
    /// that update while paused, nothing else.
    void RunPausedFrame();
    /// Calls `fn` on every awake, enabled component of an active object, in
    /// creation order (the application hooks).
    void SendToLive(const std::function<void(Component&)>& fn);
    /// Destroys what is due (end of frame). `gameTime` for delayed destroys.
    void FlushDestroyed(double gameTime);
    /// Destroys every object that does not survive scene loads, at once.
    void DestroySceneObjects();
    /// Destroys everything at once (shutdown).
    void Clear();

    /// The scheduler whose sequences and calls die with destroyed objects.
    void SetScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

    // Called by GameObject / Component.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnEnabledChanged(Component& component);

private:
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void AwakeAndEnable(Component& component);
    /// The components with an Update (or a LateUpdate) of their own, in the
    /// order the frame calls them: their objects' creation order, then the
    /// order they were added. Most components (images, texts, colliders,
    /// cells) have neither, and are never visited; few have a LateUpdate.
    struct Updaters {
        std::vector<Component*> list;
        /// Added while a pass walks `list`; they join after it (they have
        /// not started yet, so they would not have been called anyway).
        std::vector<Component*> added;
        bool gaps = false;  ///< `list` holds nulls left by a pass
        void Add(Component& component, bool walking);
        void Forget(Component& component, bool walking);
        void Join();
        void Clear();
    };
    void CallOnLive(const Updaters& updaters, void (Component::*hook)());
    template <class T>
    static bool IsA(Component* component) {
        return ComponentCast<T>(component) != nullptr;
    }
    /// What a type query keeps of each component it lists.
    static bool Found(const Component& c, bool includeInactive) {
        const GameObject& o = *c.owner_;
        return !o.destroyPending_ && (includeInactive || o.activeInHierarchy()) &&
               !c.destroyPending_;
    }
    /// Every attached component that `is`, in creation order of its object,
    /// then of the component (as walking objects() and their components
    /// finds them). Kept from the first query of a type on: the board asks
    /// for its stacks every pass, and the world holds thousands of tiles.
    const std::vector<Component*>& OfType(const std::type_info& type, bool (*is)(Component*)) const;
    void AddToTypes(Component& component);
    void ForgetInTypes(Component& component);
    /// Keeps the updater lists in step with the components that come and go.
    void AddUpdater(Component& component);
    void ForgetUpdater(Component& component);
    void JoinUpdaters();
    void DisableComponent(Component& component);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) const;
    void DestroyNow(std::vector<GameObject*> roots);
    friend class GameObject;  // keeps the name index as names change
    void Rename(GameObject& object, const std::string& before);
    void ForgetName(const GameObject& object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    /// Objects by name, each list in creation order: widget look-ups by
    /// name walk a handful, not the whole world.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> named_;
    static inline std::uint64_t nameListChanges_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    /// How many at the front of `pendingStart_` were found switched off by
    /// the last look; they are looked at again only once `startsMayWake_`.
    size_t parkedStarts_ = 0;
    /// Set when a component is switched or an object's activeInHierarchy flips.
    bool startsMayWake_ = false;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    Scheduler* scheduler_ = nullptr;
    int batchDepth_ = 0;
    struct Typed {
        bool (*is)(Component*) = nullptr;
        std::vector<Component*> list;
    };
    mutable std::unordered_map<std::type_index, Typed> typed_;
    /// The lists of `typed_` a component of each class belongs in, worked out
    /// once per class (components come and go by the thousand).
    mutable std::unordered_map<std::type_index, std::vector<Typed*>> listsOf_;
    std::vector<Typed*>& ListsOf(Component& component) const;
    Updaters updates_;
    Updaters lateUpdates_;
    int passDepth_ = 0;  ///< passes walking an updater list
    size_t activeObjects_ = 0;
    friend class GameObject;
};

// Game-code conveniences acting on the running engine's world.
void Destroy(GameObject* object, double delaySeconds = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
