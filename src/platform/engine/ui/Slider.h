/// @file Slider.h
/// A value between a minimum and a maximum, shown as a bar and set by
/// dragging along it.
#pragma once

#include "platform/engine/core/Object.h"
#include "platform/engine/input/UiEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// Pressing or dragging sets the value from the pointer's place along the
/// slider's own rectangle. The fill and handle rectangles, when set, are
/// re-anchored on every change so the renderer shows the value: the fill
/// spans from the start edge to the value, the handle sits at the value.
class Slider : public Selectable {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    /// Called with the new value whenever it changes (not by SetValueWithoutNotify).
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// The value is clamped into the new range (and listeners told if it moved).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    /// Rounds the value to an integer from now on.
    void SetWholeNumbers(bool on);
    /// Clamps to the range, rounds with wholeNumbers, tells listeners if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0 at the minimum, 1 at the maximum (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    /// Scene data usually wires fillRect and handleRect after adding the slider.
    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerDrag(const PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& e);
    void UpdateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace engine
