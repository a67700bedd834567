/// @file ScrollRect.cpp
#include "platform/engine/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Scrolls by moving the content's Transform while the viewport stays put; the normalized position
// is not stored but worked out from the two canvas rectangles. The setters go through Place, which
// turns a normalized position into a corner to move to, while a drag moves the content first and
// then has Clamp pull it back through Place. DragPointer does nothing until BeginPointer has
// recorded the press, and EndPointer ends the tracking.
constexpr float kEpsilon = 1e-3f;

}  // namespace

Rect ScrollRect::ViewportCanvasRect() const {
    if (const RectTransform* v = viewport.get()) return v->CanvasRect();
    return CanvasFrameOf(gameObject()).rect();
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    if (!c) return {0, 1};
    const Rect content = c->CanvasRect();
    const Rect view = ViewportCanvasRect();
    Vector2 n{0, 1};
    // Content 300 wide at x = -50 in a view 100 wide at 0 gives 50 / 200 = 0.25. The margin avoids
    // dividing by a difference close to zero.
    if (content.width > view.width + kEpsilon)
        n.x = (view.x - content.x) / (content.width - view.width);
    if (content.height > view.height + kEpsilon)
        n.y = (view.y - content.y) / (content.height - view.height);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Place({mathf::Clamp01(position.x), mathf::Clamp01(position.y)}, true);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::Place(Vector2 position, bool notify) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 before = normalizedPosition();
    const Rect rect = c->CanvasRect();
    const Rect view = ViewportCanvasRect();
    // Where the content's lower-left corner must go, in canvas units.
    Vector2 target = rect.min();
    // Inverse of normalizedPosition. Content that fits goes to the left or top edge, but only on
    // an enabled axis; on a disabled one it stays where it is.
    if (rect.width > view.width + kEpsilon)
        target.x = view.x - position.x * (rect.width - view.width);
    else if (horizontal)
        target.x = view.x;
    if (rect.height > view.height + kEpsilon)
        target.y = view.y - position.y * (rect.height - view.height);
    else if (vertical)
        target.y = view.yMax() - rect.height;
    MoveContent(target - rect.min());
    if (notify && !(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c || (delta.x == 0 && delta.y == 0)) return;
    const GameObject* parent = c->gameObject().parent();
    const CanvasFrame p = parent ? CanvasFrameOf(*parent) : CanvasFrame::Root();
    auto div = [](float a, float b) { return std::fabs(b) < 1e-8f ? 0.f : a / b; };
    Vector3 local = c->transform().localPosition();
    // The local position is in the parent's units, so a move of 10 canvas units under a parent
    // scaled by 2 adds 5.
    local.x += div(delta.x, p.scale.x);
    local.y += div(delta.y, p.scale.y);
    c->transform().SetLocalPosition(local);
}

void ScrollRect::Clamp() {
    Vector2 n = normalizedPosition();
    // Stays silent because DragPointer compares the positions before and after and sends the one
    // notification itself.
    Place({mathf::Clamp01(n.x), mathf::Clamp01(n.y)}, false);
}

void ScrollRect::BeginPointer(const PointerEventData& e) {
    tracking_ = true;
    dragging_ = false;
    pressScreen_ = e.screenPosition;
}

void ScrollRect::DragPointer(const PointerEventData& e) {
    if (!tracking_ || !content || !isActiveAndEnabled()) return;
    Vector2 screenDelta = e.delta;
    if (!dragging_) {
        if (Vector2::Distance(e.screenPosition, pressScreen_) <= kDragThreshold) return;
        dragging_ = true;
        // Catch up with the finger so the list stays where it was grabbed.
        screenDelta = e.screenPosition - pressScreen_;
    }
    const Vector2 before = normalizedPosition();
    const float scale = CanvasMapping::Current().scale;
    // Pointer movement is in screen pixels, and dividing by the canvas scale gives the canvas
    // units that MoveContent expects.
    MoveContent({horizontal ? screenDelta.x / scale : 0, vertical ? screenDelta.y / scale : 0});
    Clamp();
    // Compared after clamping, so dragging further against an edge does not call the listeners.
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::EndPointer() {
    tracking_ = false;
    dragging_ = false;
}

}  // namespace engine
