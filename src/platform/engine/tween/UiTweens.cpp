/// @file UiTweens.cpp
#include "platform/engine/tween/UiTweens.h"

#include <memory>

#include "platform/engine/tween/TweenCore.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"

namespace engine {
namespace {

// Starts tweens on UI components by two routes. Values held in a plain field go through Field,
// which hands the plugin a reference to that field and the end value. Values behind accessors go
// through Tweens::To with a getter and a setter lambda, so the component's own setter applies each
// change. Both routes pass the component as the target and refer back into it, so it has to
// outlive the tween's last step.
template <class T>
Tween Field(Object& target, T& field, T end, float duration) {
    return Tween(
        detail::Launch(target, duration, std::make_unique<detail::FieldPlugin<T>>(field, end)));
}

}  // namespace

Tween DOFade(Graphic& graphic, float alpha, float duration) {
    return Field(graphic, graphic.color.a, alpha, duration);
}

Tween DOFade(CanvasGroup& group, float alpha, float duration) {
    return Field(group, group.alpha, alpha, duration);
}

// Writes all four channels, so a DOFade running on the same graphic competes for color.a and
// whichever steps later wins.
Tween DOColor(Graphic& graphic, Color color, float duration) {
    return Field(graphic, graphic.color, color, duration);
}

Tween DOFillAmount(Image& image, float fillAmount, float duration) {
    // Clamped before launch: a request for 1.4 becomes an end of 1, so the whole duration is
    // spread over the range that exists.
    return Field(image, image.fillAmount, mathf::Clamp01(fillAmount), duration);
}

Tween DOAnchorPos(RectTransform& rect, Vector2 position, float duration) {
    return Tweens::To(
        rect, [&rect] { return rect.anchoredPosition(); },
        [&rect](Vector2 p) { rect.SetAnchoredPosition(p); }, position, duration);
}

Tween DOAnchorPosX(RectTransform& rect, float x, float duration) {
    return Tweens::To(
        rect, [&rect] { return rect.anchoredPosition().x; },
        [&rect](float v) {
            // y is read afresh on each call, not captured at the start, so a DOAnchorPosY running
            // beside this one keeps its effect.
            rect.SetAnchoredPosition({v, rect.anchoredPosition().y});
        },
        x, duration);
}

Tween DOAnchorPosY(RectTransform& rect, float y, float duration) {
    return Tweens::To(
        rect, [&rect] { return rect.anchoredPosition().y; },
        [&rect](float v) {
            // Likewise takes the current x each time, which lets the two axes run with separate
            // durations.
            rect.SetAnchoredPosition({rect.anchoredPosition().x, v});
        },
        y, duration);
}

Tween DOSizeDelta(RectTransform& rect, Vector2 sizeDelta, float duration) {
    return Tweens::To(
        rect, [&rect] { return rect.sizeDelta(); }, [&rect](Vector2 s) { rect.SetSizeDelta(s); },
        sizeDelta, duration);
}

Tween DOValue(Slider& slider, float value, float duration) {
    return Tweens::To(
        slider, [&slider] { return slider.value(); }, [&slider](float v) { slider.SetValue(v); },
        value, duration);
}

Tween DONormalizedPos(ScrollRect& scroll, Vector2 position, float duration) {
    return Tweens::To(
        scroll, [&scroll] { return scroll.normalizedPosition(); },
        [&scroll](Vector2 p) { scroll.SetNormalizedPosition(p); }, position, duration);
}

Tween DOHorizontalNormalizedPos(ScrollRect& scroll, float x, float duration) {
    return Tweens::To(
        scroll, [&scroll] { return scroll.horizontalNormalizedPosition(); },
        [&scroll](float v) { scroll.SetHorizontalNormalizedPosition(v); }, x, duration);
}

Tween DOVerticalNormalizedPos(ScrollRect& scroll, float y, float duration) {
    return Tweens::To(
        scroll, [&scroll] { return scroll.verticalNormalizedPosition(); },
        [&scroll](float v) { scroll.SetVerticalNormalizedPosition(v); }, y, duration);
}

}  // namespace engine
