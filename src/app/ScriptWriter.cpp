/// @file ScriptWriter.cpp
#include "app/ScriptWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "board/TilesHolder.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiQueries.h"

namespace app {

// Drops the depth that WorldToScreenPoint returns in z; the hull code works on x and y only.
Vector2 ScreenOf(const engine::Camera& camera, Vector3 world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Projects two rings of 16 points, one at the lowest tile's bottom and one at the top tile's
// origin height, then wraps the 32 screen points in a convex hull. The result is empty when the
// stack holds no live tile, and Covers then answers false for every point.
std::vector<Vector2> CoverOf(const engine::Camera& camera, const TilesHolder& stack) {
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (const auto& tile : stack.tiles) {
        if (!tile) continue;
        const float y = tile->transform().position().y;
        bottom = std::min(bottom, y - TilesHolder::kTileHeight);
        top = std::max(top, y);
    }
    std::vector<Vector2> points;
    // With no live tile, bottom is still the largest float and top the lowest. Returning here also
    // protects the hull passes below, where points.size() - 1 would wrap around on an empty list.
    if (bottom > top) return points;
    const Vector3 axis = stack.transform().position();
    constexpr float kRadius = 0.62f;
    for (int k = 0; k < 16; ++k) {
        const float angle = static_cast<float>(k) * 6.2831853f / 16;
        for (float y : {bottom, top})
            points.push_back(ScreenOf(camera, {axis.x + kRadius * std::cos(angle), y,
                                               axis.z + kRadius * std::sin(angle)}));
    }
    // Monotone chain: the convex hull, counter-clockwise.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Cross product of o→a and o→b: positive for a left turn, zero for points in line. For (0,0),
    // (1,0), (1,1) it gives 1 * 1 - 0 * 1 = 1, a left turn.
    auto turn = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Each of the two passes pushes a point at most once, so twice the point count is always room
    // enough.
    std::vector<Vector2> hull(2 * points.size());
    size_t n = 0;
    // Lower chain, left to right. Popping on zero as well as on right turns drops duplicates and
    // points lying along an edge.
    for (size_t i = 0; i < points.size(); ++i) {
        while (n >= 2 && turn(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
        hull[n++] = points[i];
    }
    // Upper chain, right to left, starting at the second to last point because the last one
    // already ends the lower chain. The limit n + 1 keeps this pass from popping anything of the
    // lower chain.
    for (size_t i = points.size() - 1, lower = n + 1; i-- > 0;) {
        while (n >= lower && turn(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
        hull[n++] = points[i];
    }
    // The upper chain ends on the point the lower one started with, so the repeat is cut off.
    hull.resize(n > 0 ? n - 1 : 0);
    return hull;
}

// Needs the counter-clockwise order CoverOf produces; a clockwise hull would turn the sign of
// every distance. For the edge (0,0) to (10,0) and p = (5,-2) the distance is -2: a margin of 3
// lets it pass, a margin of 1 refuses it.
bool Covers(const std::vector<Vector2>& hull, Vector2 p, float margin) {
    if (hull.size() < 3) return false;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vector2 a = hull[i];
        const Vector2 b = hull[(i + 1) % hull.size()];
        const Vector2 edge = b - a;
        const float length = edge.Length();
        // Two equal corners give no direction to measure from, and the division below would be by
        // zero.
        if (length <= 0) continue;
        // Signed distance to the left of the edge (inside for a CCW hull).
        const float inside = (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / length;
        if (inside < -margin) return false;
    }
    return true;
}

// Takes the first draw item whose graphic sits on this very object; children are not searched. A
// widget that is not in the draw list comes back as the clear colour.
engine::Color DrawnColour(const engine::GameObject& widget) {
    for (const engine::ui::DrawItem& item : engine::ui::DrawList())
        if (item.graphic && &item.graphic->gameObject() == &widget) return item.color;
    return engine::Color::clear();
}

std::string Rgb(const engine::Color& c) {
    // Clamps before scaling, so 1.2 becomes 255, and rounds to nearest, so 0.5 (127.5) becomes
    // 128.
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return std::to_string(byte(c.r)) + " " + std::to_string(byte(c.g)) + " " +
           std::to_string(byte(c.b));
}

std::string Pixels(Vector2 screen) {
    const Vector2 at = engine::CanvasMapping::Current().ScreenToCanvas(screen);
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %.1f", at.x, at.y);
    return text;
}

}  // namespace app
