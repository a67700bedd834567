/// @file UiTweens.h
/// Tweens of UI values: fades, colours, fill amounts, anchored positions,
/// sizes, slider values and scroll positions. Each dies with the component
/// it changes, and Tweens::Kill(component) stops it.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;

/// Alpha of an image or text (color.a).
Tween DOFade(Graphic& graphic, float alpha, float duration);
/// Alpha of a canvas group (and so of everything under it).
Tween DOFade(CanvasGroup& group, float alpha, float duration);
/// The whole colour, alpha included.
Tween DOColor(Graphic& graphic, Color color, float duration);
/// The end is clamped to 0..1.
Tween DOFillAmount(Image& image, float fillAmount, float duration);

Tween DOAnchorPos(RectTransform& rect, Vector2 position, float duration);
Tween DOAnchorPosX(RectTransform& rect, float x, float duration);
Tween DOAnchorPosY(RectTransform& rect, float y, float duration);
Tween DOSizeDelta(RectTransform& rect, Vector2 sizeDelta, float duration);

/// Listeners hear every value on the way.
Tween DOValue(Slider& slider, float value, float duration);

Tween DONormalizedPos(ScrollRect& scroll, Vector2 position, float duration);
Tween DOHorizontalNormalizedPos(ScrollRect& scroll, float x, float duration);
Tween DOVerticalNormalizedPos(ScrollRect& scroll, float y, float duration);

}  // namespace engine
