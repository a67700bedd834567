/// @file ServiceInstance.h
/// The services layer's format managers: components on the facade's object
/// that others reach through `Instance()`.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/SingleInstance.h"

/// A component of the services layer reached through `Instance()`: the
/// first one created keeps the slot, and while none was created the loaded
/// scene objects are searched.
template <class T>
class ServiceComponent : public engine::Component {
public:
    static T* Instance() { return slot_.FindOrGet(); }
    void Awake() override {
        slot_.Claim(static_cast<T*>(this), engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
    }
    void OnDestroy() override { slot_.Release(static_cast<T*>(this)); }

private:
    static inline engine::SingleInstance<T> slot_;
};
