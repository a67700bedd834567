/// @file DragOnPlane.h
/// A world object the player picks up and drags: it follows the pointer
/// over a horizontal plane under the camera and lands on the nearest free
/// target, or goes back to where it came from.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

namespace desktop {

/// Needs a collider on its object so the pointer can press it.
class DragOnPlane final : public engine::Component {
public:
    struct Target {
        engine::Vector3 point;
        /// Shown with `highlightMaterial` while the object hovers over it.
        engine::Ref<engine::MeshRenderer> highlight;
        bool occupied = false;
    };

    /// Height the object rises by while held.
    float lift = 0.45f;
    /// How close to a target (on the plane) a release must be to land on it.
    float snapRadius = 0.6f;
    std::vector<Target> targets;
    std::string normalMaterial;
    std::string highlightMaterial;

    bool dragging() const { return dragging_; }
    /// Index of the target landed on last, or -1.
    int landedOn() const { return landed_; }

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

private:
    bool PlanePoint(engine::Vector2 screen, engine::Vector3& point) const;
    int NearestFree(engine::Vector3 p) const;
    void Highlight(int index);

    bool dragging_ = false;
    float planeY_ = 0;
    engine::Vector3 home_;
    engine::Vector3 grabOffset_;
    int hovered_ = -1;
    int landed_ = -1;
};

}  // namespace desktop
