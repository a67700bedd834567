/// @file ScrollRect.h
/// A scrolling list: a content rectangle moved inside a clipping viewport by
/// dragging or by setting its normalized position.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/input/UiEvent.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class RectTransform;

/// The content is kept inside the viewport (no elastic overshoot, no
/// inertia). Along an axis where the content is smaller than the viewport it
/// rests at the top (vertical) or left (horizontal).
///
/// Drags reach it through the input layer from a press anywhere inside its
/// object; once the pointer has moved more than kDragThreshold screen pixels
/// from the press the list scrolls and the release is no longer a click on
/// whatever was pressed, so flicking a list of buttons does not press one.
/// The viewport clips what the renderer draws and what presses can hit.
class ScrollRect final : public Component {
public:
    static constexpr float kDragThreshold = 10;  ///< screen pixels

    Ref<RectTransform> content;
    /// The clipping rectangle; empty means this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    /// Called with the new normalized position after it moves.
    UiEvent<Vector2> onValueChanged;

    /// x: 0 left .. 1 right; y: 0 bottom .. 1 top. An axis where the content
    /// is not larger than the viewport reads 0 on x and 1 on y.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    /// The viewport on the canvas: the renderer clips the content to it.
    Rect ViewportCanvasRect() const;
    /// True while a drag is scrolling the list.
    bool dragging() const { return dragging_; }

    // Called by the input layer for a press inside this scroll area.
    void BeginPointer(const PointerEventData& e);
    void DragPointer(const PointerEventData& e);
    void EndPointer();

private:
    /// Moves the content by `delta` canvas units along the enabled axes.
    void MoveContent(Vector2 delta);
    /// Puts the content back inside the viewport.
    void Clamp();
    void Place(Vector2 position, bool notify);
    bool dragging_ = false;
    bool tracking_ = false;
    Vector2 pressScreen_;
};

}  // namespace engine
