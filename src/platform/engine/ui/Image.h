/// @file Image.h
/// A picture on a canvas: a named sprite tinted by a colour, optionally
/// filled only in part (progress bars, radial timers).
#pragma once

#include <string>

#include "platform/engine/render/Material.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

/// Horizontal fills from the left edge, Vertical from the bottom edge,
/// Radial360 clockwise from twelve o'clock.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    /// The renderer's name for the shape or glyph to draw; empty draws a
    /// plain rectangle in `color`.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    /// Share of the image shown with a fill method, 0..1 (values outside are
    /// clamped when read, so an overshooting tween cannot over-fill).
    float fillAmount = 1;
    /// Optional material: with "_TopColor", "_MidColor" and "_BottomColor"
    /// the image is drawn as a gradient blending the three from top to bottom.
    MaterialSlot material;

    float ClampedFill() const { return mathf::Clamp01(fillAmount); }
    /// The part of `full` a Horizontal or Vertical fill shows; `full` itself
    /// for the other methods (the renderer cuts the radial sector).
    Rect FilledRect(const Rect& full) const;
};

}  // namespace engine
