/// @file Component.cpp
#include "platform/engine/core/Component.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

namespace engine {

// Carries out the component calls that need the owner object or the running engine. Enabling is
// recorded on the component and then passed to the owner's world. Sequences and delayed calls go
// to the current engine's scheduler with this component as their owner, so an engine must be
// running for them.
Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    // The flag changes before the world is told, so code reached from OnEnabledChanged already
    // reads the new state.
    enabled_ = on;
    if (owner_) owner_->CountOwnChange();
    if (owner_) owner_->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // Only the object's state counts here: a disabled component on an active object can still
    // start a sequence.
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::Warning("Sequence couldn't be started because the game object '" +
                     (owner_ ? owner_->name() : std::string("?")) + "' is inactive");
        return {};
    }
    return Engine::Current().scheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
    Engine::Current().scheduler().Stop(handle);
}

void Component::StopAllSequences() {
    Engine::Current().scheduler().StopAllOwnedBy(*this);
}

CallHandle Component::Invoke(std::function<void()> fn, double seconds, TimeMode mode) {
    return Engine::Current().scheduler().Call(*this, seconds, std::move(fn), mode);
}

CallHandle Component::InvokeRepeating(std::function<void()> fn, double first, double interval,
                                      TimeMode mode) {
    return Engine::Current().scheduler().Call(*this, first, std::move(fn), mode, interval);
}

void Component::CancelInvoke(CallHandle handle) {
    Engine::Current().scheduler().Cancel(handle);
}

void Component::CancelAllInvokes() {
    Engine::Current().scheduler().CancelAllOwnedBy(*this);
}

}  // namespace engine
