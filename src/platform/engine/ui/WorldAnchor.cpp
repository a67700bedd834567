/// @file WorldAnchor.cpp
#include "platform/engine/ui/WorldAnchor.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine {

void WorldAnchor::LateUpdate() {
    const Camera* camera = Camera::main();
    bool shown = target && target->activeInHierarchy() && camera;
    if (shown) {
        const Vector3 screen =
            camera->WorldToScreenPoint(target->transform().TransformPoint(offset));
        shown = screen.z > camera->nearClipPlane;
        if (shown) {
            const Vector2 canvas = CanvasMapping::Current().ScreenToCanvas({screen.x, screen.y});
            transform().SetPosition({canvas.x, canvas.y, 0});
        }
    }
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->alpha = shown ? 1.f : 0.f;
}

}  // namespace engine
