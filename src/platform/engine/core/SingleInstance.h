/// @file SingleInstance.h
/// The static slot of a component that others reach as `instance` /
/// `Instance`, with the policies the game's single instances use.
#pragma once

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"

namespace engine {

/// What happens to a copy created while a live instance exists.
enum class LaterCopy {
    LeftAlone,  ///< it stays in its scene; the first one keeps the slot
    Destroyed,  ///< it removes its own object
};

/// Whether the instance's object outlives scene loads. Only a root object
/// can survive; a component on a child goes with its parent's scene.
enum class Lifetime { Scene, SurvivesLoads };

/// Claimed in the component's Awake, released in its OnDestroy; reads null
/// once the object is gone (it holds a Ref), and the process-state registry
/// clears it too. Reads like the Ref it replaces: `get()`, `->`, `if (slot)`.
template <class T>
class SingleInstance {
public:
    SingleInstance() {
        ProcessState::Register("SingleInstance", [this] { ref_.reset(); });
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.get(); }
    T& operator*() const { return *ref_.get(); }
    explicit operator bool() const { return ref_.get() != nullptr; }
    bool operator==(const T* p) const { return ref_.get() == p; }
    bool operator==(std::nullptr_t) const { return ref_.get() == nullptr; }
    /// A weak reference to the current instance (null once it is gone).
    operator Ref<T>() const { return ref_; }  // NOLINT: hands out the Ref it holds

    /// From Awake. True when `self` holds the slot afterwards; false for a
    /// later copy, which then stops its Awake (and with LaterCopy::Destroyed
    /// its object is already on its way out).
    bool Claim(T* self, LaterCopy later, Lifetime lifetime) {
        if (ref_ && ref_.get() != self) {
            if (later == LaterCopy::Destroyed) Destroy(&self->gameObject());
            return false;
        }
        ref_ = self;
        if (lifetime == Lifetime::SurvivesLoads && !self->gameObject().parent())
            DontDestroyOnLoad(&self->gameObject());
        return true;
    }

    /// From OnDestroy: frees the slot when `self` holds it.
    void Release(const T* self) {
        if (ref_.get() == self) ref_.reset();
    }

    /// The live instance, or (when the slot is empty) the first active T
    /// among the loaded objects, which then holds the slot.
    T* FindOrGet() {
        if (!ref_) {
            if (Engine* e = Engine::TryCurrent()) ref_ = e->world().FindObjectOfType<T>();
        }
        return ref_.get();
    }

private:
    Ref<T> ref_;
};

}  // namespace engine
