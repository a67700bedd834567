/// @file MonumentPanel.h
/// The monument panel of the gameplay scene: the three monuments' pictures,
/// their upgrade buttons and markers, the flag volley, the builder's speech
/// bubble and the next button, with the MonumentManager that runs them.
#pragma once

#include "platform/engine/core/GameObject.h"

class MonumentManager;

namespace scenes {

/// Builds the panel (hidden) on the level screen's `canvas`.
MonumentManager* BuildMonumentPanel(engine::GameObject* canvas);

}  // namespace scenes
