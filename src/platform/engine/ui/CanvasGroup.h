/// @file CanvasGroup.h
/// Fades, disables or lets presses through a whole UI subtree at once.
#pragma once

#include "platform/engine/core/Component.h"

namespace engine {

class GameObject;

/// Affects its own object and everything below it. Groups nest: alphas
/// multiply, and one group that is not interactable (or does not block
/// raycasts) is enough to switch that off below it, unless a lower group sets
/// ignoreParentGroups. A disabled group component has no effect. An alpha
/// outside 0..1 (an overshooting fade) counts as the nearest end.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    /// False lets presses fall through to whatever lies below (other widgets
    /// or the world), even though the widgets are still drawn.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// The product of the group alphas that apply to `object`.
float GroupAlpha(const GameObject& object);
/// False when a group that applies to `object` is not interactable.
bool GroupsAllowInteraction(const GameObject& object);
/// False when a group that applies to `object` lets presses through.
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace engine
