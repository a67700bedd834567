/// @file DragOnPlane.cpp
#include "platform/desktop_demo/DragOnPlane.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/physics/Camera.h"

namespace desktop {

using engine::Vector3;

// Moves the object by casting the pointer's ray onto a horizontal plane. A press records the
// starting position, the plane's height and the offset from pointer to object; each drag applies
// that offset to the new hit point and repaints the target in reach. A release takes the nearest
// free target or restores the starting position. Drag and release do nothing unless the press hit
// the plane.
bool DragOnPlane::PlanePoint(engine::Vector2 screen, Vector3& point) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    if (std::fabs(ray.direction.y) < 1e-5f) return false;
    const float t = (planeY_ - ray.origin.y) / ray.direction.y;
    // A negative t means the plane lies behind the ray's origin.
    if (t < 0) return false;
    point = ray.GetPoint(t);
    return true;
}

int DragOnPlane::NearestFree(Vector3 p) const {
    int best = -1;
    float bestDistance = snapRadius;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].occupied) continue;
        const Vector3 d = targets[i].point - p;
        const float distance = std::sqrt(d.x * d.x + d.z * d.z);
        // Starting from snapRadius makes the radius inclusive, and on a tie the later target wins.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void DragOnPlane::Highlight(int index) {
    if (index == hovered_) return;
    auto paint = [this](int i, const std::string& material) {
        if (i < 0) return;
        if (engine::MeshRenderer* m = targets[static_cast<std::size_t>(i)].highlight.get())
            m->material = material;
    };
    paint(hovered_, normalMaterial);
    paint(index, highlightMaterial);
    hovered_ = index;
}

void DragOnPlane::OnPointerDown(const engine::PointerEventData& e) {
    home_ = transform().position();
    // Set before PlanePoint, which reads it.
    planeY_ = home_.y;
    Vector3 hit;
    if (!PlanePoint(e.screenPosition, hit)) return;
    grabOffset_ = home_ - hit;
    grabOffset_.y = 0;
    dragging_ = true;
    transform().SetPosition({home_.x, planeY_ + lift, home_.z});
}

void DragOnPlane::OnPointerDrag(const engine::PointerEventData& e) {
    Vector3 hit;
    if (!dragging_ || !PlanePoint(e.screenPosition, hit)) return;
    const Vector3 p = hit + grabOffset_;
    transform().SetPosition({p.x, planeY_ + lift, p.z});
    Highlight(NearestFree(p));
}

void DragOnPlane::OnPointerUp(const engine::PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    const int target = NearestFree(transform().position());
    Highlight(-1);
    if (target < 0) {
        transform().SetPosition(home_);
        return;
    }
    // Until here the old target stays occupied, so a release over it finds no free target there.
    if (landed_ >= 0) targets[static_cast<std::size_t>(landed_)].occupied = false;
    landed_ = target;
    targets[static_cast<std::size_t>(target)].occupied = true;
    transform().SetPosition(targets[static_cast<std::size_t>(target)].point);
}

}  // namespace desktop
