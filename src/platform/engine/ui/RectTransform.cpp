/// @file RectTransform.cpp
#include "platform/engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

// Turns anchors, pivot, sizeDelta and the Transform into a rectangle on the canvas. CanvasFrameOf
// finds the topmost canvas, FrameBelow recurses from the object up towards it, and
// ChildCanvasFrame composes one frame per level on the way back down. Frames are not cached, so a
// query walks the parents again and sees their current values. The position setters use the same
// frames to convert between the Transform's local position, measured from the parent's pivot, and
// the anchored position.
constexpr Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

float SignedDegrees(float degrees) {
    return degrees > 180.f ? degrees - 360.f : degrees;
}

}  // namespace

Rect CanvasFrame::rect() const {
    Vector2 low = LocalToCanvas(Mul(pivot, size) * -1.f);
    Vector2 high = LocalToCanvas(Mul(Vector2{1 - pivot.x, 1 - pivot.y}, size));
    // A negative scale swaps the two corners, and FromMinMax puts them back in order so the size
    // stays positive.
    return Rect::FromMinMax(low, high);
}

Vector2 CanvasFrame::CanvasToLocal(Vector2 canvas) const {
    // An axis scaled to almost nothing has no inverse, so it maps to the pivot (0) instead of
    // dividing by zero.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-8f ? 0.f : a / b; };
    return {div(canvas.x - origin.x, scale.x), div(canvas.y - origin.y, scale.y)};
}

CanvasFrame CanvasFrame::Root() {
    CanvasFrame f;
    f.origin = kCanvasReferenceSize * 0.5f;
    f.size = kCanvasReferenceSize;
    return f;
}

CanvasFrame ChildCanvasFrame(const CanvasFrame& parent, const GameObject& child) {
    return ChildCanvasFrame(parent, child, child.GetComponent<RectTransform>());
}

CanvasFrame ChildCanvasFrame(const CanvasFrame& parent, const GameObject& child,
                             const RectTransform* rt) {
    const Transform& t = child.transform();
    const Vector3 local = t.localPosition();
    const Vector3 scale = t.localScale();
    CanvasFrame f;
    f.origin = parent.LocalToCanvas({local.x, local.y});
    f.scale = Mul(parent.scale, {scale.x, scale.y});
    if (rt) {
        // With a parent 1000 wide, anchors at 0 and 1 and a sizeDelta of -40 give 960; when the
        // anchors coincide, sizeDelta alone is the size.
        f.size = Mul(parent.size, rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
        f.pivot = rt->pivot();
    } else {
        f.size = parent.size;
        f.pivot = parent.pivot;
    }
    const Quaternion q = t.localRotation();
    f.rotation = parent.rotation;
    if (q.z != 0 || q.x != 0 || q.y != 0) {
        const Vector3 euler = q.EulerAngles();
        // Maps an angle such as 350 to -10, so a small clockwise turn adds to the sum as a small
        // negative number.
        f.rotation += SignedDegrees(euler.z);
        // A flat element turned about x or y is seen foreshortened, both
        // faces alike: a coin spinning about y narrows to its edge and back.
        f.scale.x *= std::abs(std::cos(euler.y * kDeg2Rad));
        f.scale.y *= std::abs(std::cos(euler.x * kDeg2Rad));
    }
    return f;
}

namespace {

/// The frame of `object`, below `top`: laid out from the object under `top`
/// (or the root, without one) down.
CanvasFrame FrameBelow(const GameObject& object, const GameObject* top) {
    const GameObject* parent = object.parent();
    // The top canvas always counts as the root frame, so its own Transform and RectTransform do
    // not affect the layout.
    const CanvasFrame above =
        !parent || parent == top ? CanvasFrame::Root() : FrameBelow(*parent, top);
    return ChildCanvasFrame(above, object);
}

}  // namespace

CanvasFrame CanvasFrameOf(const GameObject& object) {
    // The layout runs from the topmost canvas down, as the renderer's
    // traversal does, so both agree on every rectangle. Asked every frame a
    // slider or a counter moves, so it keeps to the stack.
    const GameObject* top = nullptr;
    // Does not stop at the first canvas found: a nested canvas is laid out like an ordinary child
    // of the outermost one.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<Canvas>()) top = o;
    return top == &object ? CanvasFrame::Root() : FrameBelow(object, top);
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

Vector2 RectTransform::AnchorOffset() const {
    const GameObject* parent = gameObject().parent();
    const CanvasFrame p = parent ? CanvasFrameOf(*parent) : CanvasFrame::Root();
    const Vector2 anchorSize = Mul(p.size, anchorMax_ - anchorMin_);
    // Goes from the parent's pivot to its lower-left corner, on to the lower anchor, then by the
    // pivot's share of the anchor box. For a parent 200 wide with a centred pivot and both anchors
    // at x = 1, that is -100 + 200 + 0 = 100, the right edge.
    return Mul(p.pivot, p.size) * -1.f + Mul(p.size, anchorMin_) + Mul(anchorSize, pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform().localPosition();
    return Vector2{local.x, local.y} - AnchorOffset();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector3 local = transform().localPosition();
    const Vector2 p = position + AnchorOffset();
    local.x = p.x;
    local.y = p.y;
    transform().SetLocalPosition(local);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, anchorMax_);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must be read before the anchors change, because AnchorOffset depends on them; writing it
    // back afterwards moves the local position instead.
    const Vector2 kept = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(kept);
}

void RectTransform::SetPivot(Vector2 v) {
    const Vector2 kept = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(kept);
}

Vector2 RectTransform::size() const {
    return Frame().size;
}

void RectTransform::SetSize(Vector2 size) {
    const GameObject* parent = gameObject().parent();
    const Vector2 parentSize = parent ? CanvasFrameOf(*parent).size : kCanvasReferenceSize;
    // Solves the size formula of ChildCanvasFrame for sizeDelta: a size of 600 in a parent 1000
    // wide with anchors 0 to 0.5 needs 100.
    sizeDelta_ = size - Mul(parentSize, anchorMax_ - anchorMin_);
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {0, 0};
    // Comes last because the local position is worked out from the anchors and pivot set above.
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::CanvasRect() const {
    return Frame().rect();
}

CanvasFrame RectTransform::Frame() const {
    return CanvasFrameOf(gameObject());
}

}  // namespace engine
