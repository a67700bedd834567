/// @file Rect.h
/// An axis-aligned rectangle in 2D (canvas units or screen pixels), y up.
#pragma once

#include <algorithm>

#include "platform/engine/core/Math.h"

namespace engine {

/// `x`, `y` is the lower-left corner; width and height are never negative
/// when built through FromMinMax.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    /// The rectangle spanning two corners given in any order.
    static constexpr Rect FromMinMax(Vector2 a, Vector2 b) {
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Edges count as inside, so a press on the border of two widgets lands
    /// on the upper one (the hit test walks from the top).
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    /// The overlap of two rectangles; empty (zero size) when they do not meet.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), x1 = std::min(a.xMax(), b.xMax());
        float y0 = std::max(a.y, b.y), y1 = std::min(a.yMax(), b.yMax());
        if (x1 < x0 || y1 < y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
