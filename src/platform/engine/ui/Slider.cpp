/// @file Slider.cpp
#include "platform/engine/ui/Slider.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds a value within a range and mirrors it in the anchors of the fill and handle. The setters
// all end in Set, and so do presses and drags, which SetFromPointer first turns into a fraction of
// the slider's rectangle. The direction is applied both when reading the pointer and when placing
// the anchors, and the two must agree or the handle would leave the pointer.
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
bool Vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Guards the division below against an empty range.
    if (mathf::Approximately(min_, max_)) return 0;
    return mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * mathf::Clamp01(t));
}

void Slider::Set(float v, bool notify) {
    // The minimum may be above the maximum, for instance between two calls that move both, and
    // std::clamp needs ordered bounds.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Runs last, so a listener that reads the slider already sees the new value and anchors.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::Awake() {
    UpdateVisuals();
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base call above must come first, because it decides pressAccepted() for this press.
    if (pressAccepted()) SetFromPointer(e);
}

void Slider::OnPointerDrag(const PointerEventData& e) {
    // Checked again on each drag, so a widget that stops being interactable while held keeps its
    // value.
    if (pressAccepted() && IsInteractable()) SetFromPointer(e);
}

void Slider::SetFromPointer(const PointerEventData& e) {
    const Rect r = RectTransform::Of(gameObject()).CanvasRect();
    const bool vertical = Vertical(direction);
    const float extent = vertical ? r.height : r.width;
    // A rectangle with no length gives no fraction to work out, so the value stays as it is.
    if (extent <= 0) return;
    float t = vertical ? (e.canvasPosition.y - r.y) / extent : (e.canvasPosition.x - r.x) / extent;
    t = mathf::Clamp01(t);
    // With RightToLeft, a pointer a quarter of the way from the left edge gives 1 - 0.25 = 0.75.
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = Vertical(direction);
    const bool reversed = Reversed(direction);
    auto along = [&](float a, float b) -> std::pair<Vector2, Vector2> {
        return vertical ? std::pair{Vector2{0, a}, Vector2{1, b}}
                        : std::pair{Vector2{a, 0}, Vector2{b, 1}};
    };
    if (RectTransform* fill = fillRect.get()) {
        // At t = 0.25 a reversed fill spans 0.75 to 1, and a forward one 0 to 0.25.
        auto [lo, hi] = reversed ? along(1 - t, 1) : along(0, t);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1 - t : t;
        auto [lo, hi] = along(at, at);
        handle->SetAnchors(lo, hi);
    }
}

}  // namespace engine
