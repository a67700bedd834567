/// @file WorldAnchor.h
/// Keeps a widget over a point of the world, as a sign standing in the world
/// would be: after everything has moved each frame, the widget goes to the
/// canvas point where the main camera sees its target. While the target is
/// inactive or behind the camera, the widget's canvas group hides it.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {

class GameObject;

/// Put it on a widget that is a direct child of a root canvas (there a
/// widget's position reads as canvas units), next to a CanvasGroup.
class WorldAnchor final : public Component {
public:
    Ref<GameObject> target;
    /// In the target's own space, so the sign stays on it as it turns.
    Vector3 offset;

    void LateUpdate() override;
};

}  // namespace engine
