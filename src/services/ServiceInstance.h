/// @file ServiceInstance.h
/// How the services layer's components are found: a static slot that, when
/// empty, is filled from the loaded scene objects.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/World.h"

/// The component in `slot`, or the first live one among the scene objects
/// (kept in `slot` from then on); null when there is none.
template <class T>
T* FindServiceInstance(engine::Ref<T>& slot) {
    if (!slot)
        if (engine::Engine* e = engine::Engine::TryCurrent())
            slot = e->world().template FindObjectOfType<T>();
    return slot.get();
}

/// A component of the services layer reached through `Instance()`: the
/// first one created is kept, and when none was created yet the loaded
/// scene objects are searched.
template <class T>
class ServiceComponent : public engine::Component {
public:
    static T* Instance() { return FindServiceInstance(slot_); }
    void Awake() override {
        if (!slot_) slot_ = static_cast<T*>(this);
    }

private:
    static inline engine::Ref<T> slot_;
};
