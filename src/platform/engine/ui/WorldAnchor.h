/// @file WorldAnchor.h
/// Keeps a widget over a point of the world, as a sign standing in the world
/// would be: after everything has moved each frame, the widget goes to the
/// canvas point where the main camera sees its target. While the target is
/// inactive or behind the camera, the widget's canvas group hides it.
#pragma once

#include <cstdint>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {

class Camera;
class CanvasGroup;
class GameObject;
class Transform;

/// Put it on a widget that is a direct child of a root canvas (there a
/// widget's position reads as canvas units), next to a CanvasGroup.
class WorldAnchor final : public Component {
public:
    Ref<GameObject> target;
    /// In the target's own space, so the sign stays on it as it turns.
    Vector3 offset;

    void LateUpdate() override;

private:
    /// Everything the last placement was worked out from. While all of it
    /// is the same to the bit, the projection would give the same result, so
    /// it is not worked out again (most signs sit still most frames).
    struct Placement {
        bool valid = false;
        bool shown = false;  ///< in front of the camera
        const GameObject* target = nullptr;
        std::uint64_t targetId = 0;
        std::uint64_t targetMatrix = 0;
        const Camera* camera = nullptr;
        std::uint64_t cameraId = 0;
        std::uint64_t cameraMatrix = 0;
        bool orthographic = false;
        float fieldOfView = 0;
        float orthographicSize = 0;
        float nearClipPlane = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        Vector3 offset;
        const Transform* parent = nullptr;
        std::uint64_t parentMatrix = 0;
        Vector3 localPosition;  ///< own, as the placement left it
    };
    /// The placement the current inputs give, without its outcome.
    Placement Inputs(const GameObject& target, const Camera& camera) const;
    /// True when the inputs are those of the last placement, to the bit.
    bool Unchanged(const GameObject& target, const Camera& camera) const;

    Placement last_;
    /// The group that hides the sign, as GetComponent found it while its
    /// object's components stood at `groupChanges_`.
    CanvasGroup* group_ = nullptr;
    std::uint64_t groupChanges_ = 0;
    bool groupFound_ = false;
};

}  // namespace engine
