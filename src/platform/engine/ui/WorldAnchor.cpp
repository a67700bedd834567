/// @file WorldAnchor.cpp
#include "platform/engine/ui/WorldAnchor.h"

#include <cstdint>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine {
// Places a canvas object over a point given relative to a world object, and shows or hides it
// through its CanvasGroup's alpha. Each LateUpdate asks Unchanged whether the inputs still match
// the snapshot in last_; if so the earlier result is reused, otherwise the point is projected
// again and Inputs supplies the next snapshot. Whatever the projection depends on must be in both
// Inputs and Unchanged, or a change to it would leave the widget in its old place.
WorldAnchor::Placement WorldAnchor::Inputs(const GameObject& target, const Camera& camera) const {
    Placement p;
    p.valid = true;
    p.target = &target;
    p.targetId = target.InstanceId();
    p.targetMatrix = target.transform().matrixVersion();
    p.camera = &camera;
    p.cameraId = camera.gameObject().InstanceId();
    p.cameraMatrix = camera.transform().matrixVersion();
    p.orthographic = camera.orthographic;
    p.fieldOfView = camera.fieldOfView;
    p.orthographicSize = camera.orthographicSize;
    p.nearClipPlane = camera.nearClipPlane;
    // The main camera never draws into a texture: it sees the screen.
    p.screenWidth = Screen::width();
    p.screenHeight = Screen::height();
    p.offset = offset;
    p.parent = transform().parent();
    p.parentMatrix = p.parent ? p.parent->matrixVersion() : 0;
    p.localPosition = transform().localPosition();
    return p;
}

// The remembered pointers are only compared, never followed, and the ids tell apart a new object
// that happens to sit at an old address. Comparing the local position means that a move made by
// other code also triggers a new placement.
bool WorldAnchor::Unchanged(const GameObject& target, const Camera& camera) const {
    const Placement& p = last_;
    if (!p.valid || p.target != &target || p.camera != &camera) return false;
    // Through the objects: their transforms are at hand there.
    const Transform& own = gameObject().transform();
    const Transform* parent = own.parent();
    return p.targetId == target.InstanceId() && p.cameraId == camera.gameObject().InstanceId() &&
           p.targetMatrix == target.transform().matrixVersion() &&
           p.cameraMatrix == camera.gameObject().transform().matrixVersion() &&
           p.parent == parent && p.parentMatrix == (parent ? parent->matrixVersion() : 0) &&
           SameBits(p.localPosition, own.localPosition()) && SameBits(p.offset, offset) &&
           p.orthographic == camera.orthographic && SameBits(p.fieldOfView, camera.fieldOfView) &&
           SameBits(p.orthographicSize, camera.orthographicSize) &&
           SameBits(p.nearClipPlane, camera.nearClipPlane) && p.screenWidth == Screen::width() &&
           p.screenHeight == Screen::height();
}

void WorldAnchor::LateUpdate() {
    const Camera* camera = Camera::main();
    bool shown = target && target->activeInHierarchy() && camera;
    if (shown) {
        if (Unchanged(*target, *camera)) {
            shown = last_.shown;
        } else {
            Placement now = Inputs(*target, *camera);
            const Vector3 screen =
                camera->WorldToScreenPoint(target->transform().TransformPoint(offset));
            // At or nearer than the near plane the widget is hidden and keeps its position: with a
            // near plane of 0.3, a depth of 0.2 hides it.
            shown = screen.z > camera->nearClipPlane;
            if (shown) {
                const Vector2 canvas =
                    CanvasMapping::Current().ScreenToCanvas({screen.x, screen.y});
                transform().SetPosition({canvas.x, canvas.y, 0});
                // Moving itself moves nothing it was worked out from but its own
                // local position (and, through it, nothing above).
                now.localPosition = transform().localPosition();
            }
            // A hidden result is remembered too, so a target behind the camera is not projected
            // again until an input changes.
            now.shown = shown;
            last_ = now;
        }
    }
    const GameObject& own = gameObject();
    // groupFound_ means the lookup has been made, even if it found no group; it is repeated only
    // when the object's component change count differs.
    if (groupChanges_ != own.componentChanges() || !groupFound_) {
        group_ = own.GetComponent<CanvasGroup>();
        groupChanges_ = own.componentChanges();
        groupFound_ = true;
    }
    if (group_) group_->alpha = shown ? 1.f : 0.f;
}

}  // namespace engine
