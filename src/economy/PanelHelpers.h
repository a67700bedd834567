/// @file PanelHelpers.h
/// The small steps every reward panel repeats: showing an optional object
/// and the panel sounds.
#pragma once

#include "frontend/SoundController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

namespace panel {

/// Shows or hides `object` when the scene gives one.
inline void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

/// The pop of a panel part coming in.
inline void PopSound() {
    if (SoundController::instance) SoundController::instance->NewTile2();
}

inline void ClickSound() {
    if (SoundController::instance) SoundController::instance->ClickSound();
}

}  // namespace panel
