/// @file TutorialPointerTarget.cpp
#include "level/TutorialPointerTarget.h"

#include "board/TileController.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Canvas.h"

namespace {

/// The drag ray meets a cell's collider about halfway through its slab.
constexpr float kCellAimHeight = 0.06f;

}  // namespace

void TutorialPointerTarget::OnEnable() {
    Place();
}

void TutorialPointerTarget::LateUpdate() {
    // Every frame: the window can change size, and with it the projection.
    Place();
}

void TutorialPointerTarget::Place() {
    engine::Vector2 screen;
    if (!AimScreenPoint(screen)) return;
    const engine::Vector2 canvas = engine::CanvasMapping::Current().ScreenToCanvas(screen);
    // A widget's world position reads as canvas units.
    transform().SetPosition({canvas.x + canvasOffset.x, canvas.y + canvasOffset.y, 0});
}

bool TutorialPointerTarget::AimScreenPoint(engine::Vector2& screen) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !target) return false;
    const engine::Vector3 place = target->transform().position();
    const engine::Vector3 pressed = place + worldOffset;
    const engine::Vector3 pressScreen = camera->WorldToScreenPoint(pressed);
    if (aim == Aim::OnObject) {
        screen = {pressScreen.x, pressScreen.y};
        return true;
    }
    const engine::Vector3 forward = camera->forward();
    if (!dropCell || forward.y > -0.01f) return false;

    // The drag's own arithmetic run backwards: the press fixes the depth of
    // the finger's world point and the stack's offset from it; the held
    // stack hangs at a fixed height and its ray runs along the view (from
    // the stack's origin, where the template keeps its drag-ray marker).
    const float depth = camera->WorldToScreenPoint(place).z;
    const engine::Vector3 grabbed =
        camera->ScreenToWorldPoint({pressScreen.x, pressScreen.y, depth});
    const engine::Vector3 offset = place - grabbed;
    const engine::Vector3 aimAt =
        dropCell->transform().position() + engine::Vector3{0, kCellAimHeight, 0};
    const float holdHeight = touchOffset.y + TileController::kHoldHeight;
    const engine::Vector3 held = aimAt - forward * ((holdHeight - aimAt.y) / -forward.y);
    const engine::Vector3 eye = camera->transform().position();
    engine::Vector3 finger{held.x - offset.x - touchOffset.x, 0, held.z - offset.z - touchOffset.z};
    finger.y = eye.y + (depth - (finger.x - eye.x) * forward.x - (finger.z - eye.z) * forward.z) /
                           forward.y;
    const engine::Vector3 fingerScreen = camera->WorldToScreenPoint(finger);
    screen = {fingerScreen.x, fingerScreen.y};
    return true;
}
