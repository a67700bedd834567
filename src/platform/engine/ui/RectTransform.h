/// @file RectTransform.h
/// The rectangle of a UI object: anchors in its parent, pivot, position and
/// size, and where the result lands on the canvas.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class GameObject;
class RectTransform;

/// Where an object's rectangle sits on its canvas. Local coordinates are
/// relative to the object's pivot, in the object's own (unscaled) units.
struct CanvasFrame {
    Vector2 origin;       ///< canvas position of the pivot
    Vector2 scale{1, 1};  ///< canvas units per local unit (all scales above, own included)
    Vector2 size;         ///< own size, before any scale
    Vector2 pivot{0.5f, 0.5f};
    float rotation = 0;  ///< sum of the local z rotations (degrees) from the canvas down

    /// The rectangle in canvas units.
    Rect rect() const;
    Vector2 LocalToCanvas(Vector2 local) const {
        return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
    }
    Vector2 CanvasToLocal(Vector2 canvas) const;

    /// The frame of a root canvas: the whole reference surface.
    static CanvasFrame Root();
};

/// The frame of `child` given its parent's frame. An object without a
/// RectTransform fills its parent (a plain grouping object).
CanvasFrame ChildCanvasFrame(const CanvasFrame& parent, const GameObject& child);
/// The same, given the child's RectTransform (null when it has none), for a
/// walk that has looked through the child's components already.
CanvasFrame ChildCanvasFrame(const CanvasFrame& parent, const GameObject& child,
                             const RectTransform* rt);
/// The frame of any object, computed from its root canvas down. An object
/// outside every canvas is treated as if it sat directly on a root canvas.
CanvasFrame CanvasFrameOf(const GameObject& object);

/// The rectangle of a UI object, laid out in its parent's rectangle.
///
/// The object's Transform stays the one source of its position: its local
/// position is the pivot's offset from the parent's pivot (canvas units at
/// the parent's scale) and its local scale scales the rectangle about the
/// pivot, so a tween moving or scaling the Transform moves or scales the
/// widget. anchoredPosition is the same position measured from the anchors
/// instead. The anchor and pivot setters keep anchoredPosition; a parent that
/// later changes size keeps its children's local positions (children
/// anchored at the parent's pivot, or stretched symmetrically, are unaffected).
/// Rotation is not part of the layout: a rotated widget spins in place for
/// the renderer, and hit tests use its unrotated rectangle.
class RectTransform final : public Component {
public:
    /// The object's RectTransform, added when missing.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    /// The pivot's offset from the anchor reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    /// Own size (before scale): the anchors' share of the parent plus sizeDelta.
    Vector2 size() const;
    /// Sets sizeDelta so that the size becomes `size` with the current anchors.
    void SetSize(Vector2 size);
    /// Anchors to the parent's corners, no margins, centred pivot.
    void StretchToParent();

    /// The rectangle around the pivot in own units ((0, 0) is the pivot).
    Rect rect() const;
    /// The rectangle on the canvas, all scales applied.
    Rect CanvasRect() const;
    CanvasFrame Frame() const;

private:
    Vector2 AnchorOffset() const;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
