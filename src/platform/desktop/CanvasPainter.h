/// @file CanvasPainter.h
/// 2D shapes in canvas units (origin bottom-left, y up) turned into window
/// pixels and added to a GeometryBatch: rectangles, rounded panels, circles,
/// rings, arcs, stars, sectors and strokes, all with soft edges.
#pragma once

#include <SDL.h>

#include <span>
#include <utility>
#include <vector>

#include "platform/desktop/GeometryBatch.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Rect.h"

namespace desktop {

/// Angles are degrees counter-clockwise from +x, as on the canvas.
class CanvasPainter {
public:
    explicit CanvasPainter(GeometryBatch& batch) : batch_(batch) {}

    /// Canvas to window pixels: `mapping` gives viewport pixels (y up) and
    /// `viewport` places them in the window.
    void SetMapping(const engine::CanvasMapping& mapping, const SDL_Rect& viewport);
    /// Rotates everything drawn next about `pivot` (canvas units); 0 = none.
    void SetRotation(float degrees, engine::Vector2 pivot);

    PixelVertex ToPixel(engine::Vector2 canvas, const engine::Color& c) const;
    /// Window pixels of a canvas rectangle (ignoring rotation).
    SDL_Rect PixelRect(const engine::Rect& canvas) const;
    float pixelsPerUnit() const { return mapping_.scale; }
    GeometryBatch& batch() { return batch_; }

    /// Vertical gradient from `bottom` to `top`.
    void FillRect(const engine::Rect& r, const engine::Color& top, const engine::Color& bottom);
    void FillRoundedRect(const engine::Rect& r, float radius, const engine::Color& top,
                         const engine::Color& bottom);
    /// A blurred rounded rectangle fading out over `blur` units (shadows, glows).
    void SoftRoundedRect(const engine::Rect& r, float radius, float blur, const engine::Color& c);
    void FillCircle(engine::Vector2 center, float radius, const engine::Color& c);
    /// An ellipse fading from `center` colour to transparent at its edge.
    void Glow(engine::Vector2 center, engine::Vector2 radii, const engine::Color& c);
    /// Part of an annulus from `startDeg` sweeping `sweepDeg` (negative = clockwise).
    void Arc(engine::Vector2 center, float outer, float inner, float startDeg, float sweepDeg,
             const engine::Color& c);
    void FillPolygon(std::span<const engine::Vector2> points, const engine::Color& c);
    /// A shape that is star-shaped around `center`, fanned from it.
    void FillStarShaped(engine::Vector2 center, std::span<const engine::Vector2> rim,
                        const engine::Color& c);
    void Stroke(engine::Vector2 a, engine::Vector2 b, float width, const engine::Color& c);
    /// A stroke with round caps.
    void RoundStroke(engine::Vector2 a, engine::Vector2 b, float width, const engine::Color& c);
    /// The part of the outline swept clockwise from twelve o'clock by `fill`
    /// (0..1) of a turn; the outline must be star-shaped around `center`.
    void RadialFill(engine::Vector2 center, std::span<const engine::Vector2> outline, float fill,
                    const engine::Color& c);

    /// Outline points of a rounded rectangle (counter-clockwise), into a
    /// reused buffer that stays valid until the next call.
    std::span<const engine::Vector2> RoundedRectOutline(const engine::Rect& r, float radius);
    std::span<const engine::Vector2> CircleOutline(engine::Vector2 center, float rx, float ry);
    /// Segments for a circle of `radius` canvas units at the current scale.
    int Segments(float radius, float sweepDeg = 360.f) const;

private:
    engine::Vector2 Rotated(engine::Vector2 canvas) const;

    GeometryBatch& batch_;
    engine::CanvasMapping mapping_;
    SDL_Rect viewport_{0, 0, 1, 1};
    float cos_ = 1, sin_ = 0;
    engine::Vector2 pivot_;
    std::vector<engine::Vector2> outline_;
    std::vector<engine::Vector2> sector_;
    std::vector<std::pair<float, engine::Vector2>> swept_;
    std::vector<PixelVertex> pixels_;
};

}  // namespace desktop
