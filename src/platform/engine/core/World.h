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
    /// The live components with an Update (or a LateUpdate) of their own,
    /// in the order the frame calls them: their objects' creation order,
    /// then the order they were added. Live: started, enabled, on an active
    /// object, and neither marked for destroying. The others (on closed
    /// panels, switched off, not started yet) are left out as they change,
    /// and come back to the same place, so a pass visits only what it calls.
    /// Most components (images, texts, colliders, cells) have neither hook,
    /// and are never listed; few have a LateUpdate.
    struct Updaters {
        std::vector<Component*> list;
        /// While a pass walks `list`: the component it visited last (its
        /// call order key once it has left the list: it may be gone). A
        /// component that becomes live mid-pass is visited in it only if it
        /// comes after that one, as if the pass had found it switched on
        /// when it got there.
        bool walking = false;
        const Component* at = nullptr;
        std::uint64_t atOwner = 0;  ///< the key, while `at` is null
        std::uint64_t atComponent = 0;
        /// Counts the changes to `list` (and the ends of nested passes): a
        /// pass finds its place again only after one.
        std::uint64_t changes = 0;
        void Insert(Component& component);
        void Remove(Component& component);
        void Clear();
        /// Whether `component` comes after where the pass stands.
        bool Ahead(const Component& component) const;
        /// The index of the first component after where the pass stands.
        size_t Next() const;
    };
    /// Calls `Hook` on each live component of `updaters` (only those that
    /// update while the application is paused, if `PausedOnly`).
    template <void (Component::*Hook)(), bool PausedOnly>
    void CallOnLive(Updaters& updaters);
    /// What decides a place in the updater lists.
    static bool Live(const Component& c) {
        const GameObject& o = *c.owner_;
        return c.started_ && c.enabled_ && !c.destroyPending_ && o.activeInHierarchy_ &&
               !o.destroyPending_;
    }
    /// Puts a component in (or takes it out of) the updater lists after a
    /// change that may have made it live or not.
    void Relist(Component& component);
    void RelistComponents(GameObject& object);
    /// After `component` was switched or its object's activeInHierarchy
    /// flipped: keeps the updater lists, and wakes the parked starts if it
    /// is one of them and may start now.
    void OnSwitched(Component& component);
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
    void DisableComponent(Component& component);
    /// Marks `object` and those below it not marked yet as doomed, adding
    /// them to `out` depth first.
    static void CollectDoomed(GameObject& object, std::vector<GameObject*>& out);
    void DestroyNow(std::vector<GameObject*> roots);
    friend class GameObject;  // keeps the name index as names change
    void Rename(GameObject& object, const std::string& before);
    void ForgetName(GameObject& object);
    void Retag(GameObject& object, const std::string& before);

    std::vector<std::unique_ptr<GameObject>> objects_;  ///< by InstanceId, as created
    /// The buffer DestroyNow reuses for what it destroys.
    std::vector<GameObject*> doomedSpare_;
    /// Objects by name, each list in creation order: widget look-ups by
    /// name walk a handful, not the whole world.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return Of(name); }
        /// Eight bytes a step: widgets are looked up by name many times a
        /// frame, and the hash only spreads the buckets.
        static size_t Of(std::string_view name);
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> named_;
    /// Objects by tag, the same way, but for the untagged (nearly all).
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> tagged_;
    static inline std::uint64_t nameListChanges_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    /// How many at the front of `pendingStart_` were found switched off by
    /// the last look; they are looked at again only once `startsMayWake_`.
    size_t parkedStarts_ = 0;
    /// Set when a component waiting for its Start is switched on (itself or
    /// through its object), or destroyed (its place in the queue is freed).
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
    /// once per class (components come and go by the thousand). Keyed by the
    /// class's type_info itself, which hashes as a pointer: a class met under
    /// two of them would only be worked out twice.
    mutable std::unordered_map<const std::type_info*, std::vector<Typed*>> listsOf_;
    std::vector<Typed*>& ListsOf(Component& component) const;
    Updaters updates_;
    Updaters lateUpdates_;
    size_t activeObjects_ = 0;
    friend class GameObject;
};

// Game-code conveniences acting on the running engine's world.
void Destroy(GameObject* object, double delaySeconds = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
