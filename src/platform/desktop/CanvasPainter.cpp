/// @file CanvasPainter.cpp
#include "platform/desktop/CanvasPainter.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// Turns shapes given in canvas units into coloured pixel vertices and hands them to a geometry
// batch. Most fills build or take an outline, send each point through ToPixel for rotation,
// mapping and the vertical flip, and pass the result on. The mapping and rotation are kept state,
// so they must be set before the draws they should affect. The point buffers are members reused
// from shape to shape, so an outline span holds good only until the next outline is built.
Vector2 OnCircle(Vector2 c, float rx, float ry, float deg) {
    const float a = deg * engine::kDeg2Rad;
    return {c.x + std::cos(a) * rx, c.y + std::sin(a) * ry};
}

/// Where the ray from `c` at `deg` leaves the star-shaped outline.
Vector2 RayExit(Vector2 c, std::span<const Vector2> outline, float deg) {
    // Solves for the crossing of the ray with each edge by cross products: t is the distance along
    // the ray, u the place on the edge from 0 at p to 1 at q.
    const float a = deg * engine::kDeg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    float best = 0;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const Vector2 p = outline[i] - c, q = outline[(i + 1) % n] - c;
        const Vector2 e = q - p;
        const float denom = d.x * e.y - d.y * e.x;
        // An edge parallel to the ray has no single crossing, and dividing by its near-zero
        // denominator would give a huge or undefined t.
        if (std::fabs(denom) < 1e-9f) continue;
        const float t = (p.x * e.y - p.y * e.x) / denom;
        const float u = (p.x * d.y - p.y * d.x) / denom;
        // The slack on u lets a ray through a shared corner still hit when rounding puts it just
        // outside both edges. A negative t lies behind the centre and is dropped.
        if (t > 0 && u >= -1e-4f && u <= 1.0001f) best = std::max(best, t);
    }
    return c + d * best;
}

/// Angle of `p` around `c` measured clockwise from twelve o'clock, 0..360.
float ClockwiseFromTop(Vector2 c, Vector2 p) {
    // atan2 counts counter-clockwise from the right, so subtracting from 90 moves zero to the top
    // and reverses the turn: a point to the right gives 90, one to the left gives -90 and wraps to
    // 270.
    float deg = 90.f - std::atan2(p.y - c.y, p.x - c.x) * engine::kRad2Deg;
    deg = std::fmod(deg, 360.f);
    return deg < 0 ? deg + 360.f : deg;
}

}  // namespace

void CanvasPainter::SetMapping(const engine::CanvasMapping& mapping, const SDL_Rect& viewport) {
    mapping_ = mapping;
    viewport_ = viewport;
}

void CanvasPainter::SetRotation(float degrees, Vector2 pivot) {
    const float a = degrees * engine::kDeg2Rad;
    cos_ = std::cos(a);
    sin_ = std::sin(a);
    pivot_ = pivot;
}

Vector2 CanvasPainter::Rotated(Vector2 p) const {
    // Zero degrees yields exactly these values, so unrotated points skip the pivot arithmetic and
    // its rounding.
    if (sin_ == 0 && cos_ == 1) return p;
    const Vector2 d = p - pivot_;
    return {pivot_.x + d.x * cos_ - d.y * sin_, pivot_.y + d.x * sin_ + d.y * cos_};
}

PixelVertex CanvasPainter::ToPixel(Vector2 canvas, const Color& c) const {
    const Vector2 s = mapping_.CanvasToScreen(Rotated(canvas));
    // Canvas y grows upward and pixel y downward, so y is taken off the viewport's bottom edge:
    // with viewport y 10 and height 100, s.y 30 lands on 80.
    return {static_cast<float>(viewport_.x) + s.x,
            static_cast<float>(viewport_.y + viewport_.h) - s.y, c};
}

// Rounds outward so partly covered pixels are included: 2.3 to 5.1 becomes 2 to 6. The flip makes
// the upper canvas edge the smaller pixel y. The current rotation is not applied here.
SDL_Rect CanvasPainter::PixelRect(const Rect& r) const {
    const Vector2 lo = mapping_.CanvasToScreen(r.min());
    const Vector2 hi = mapping_.CanvasToScreen(r.max());
    const int x0 = static_cast<int>(std::floor(lo.x)) + viewport_.x;
    const int x1 = static_cast<int>(std::ceil(hi.x)) + viewport_.x;
    const int y0 = viewport_.y + viewport_.h - static_cast<int>(std::ceil(hi.y));
    const int y1 = viewport_.y + viewport_.h - static_cast<int>(std::floor(lo.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

int CanvasPainter::Segments(float radius, float sweepDeg) const {
    const float px = radius * mapping_.scale;
    // Detail follows the size on screen, not in canvas units. A radius of 100 pixels is capped at
    // 72 segments for a full circle, so a 90 degree sweep gets 18.
    const int full = std::clamp(static_cast<int>(px * 0.9f), 12, 72);
    return std::max(
        2, static_cast<int>(std::ceil(static_cast<float>(full) * std::fabs(sweepDeg) / 360.f)));
}

std::span<const Vector2> CanvasPainter::RoundedRectOutline(const Rect& r, float radius) {
    outline_.clear();
    // Half the shorter side is the largest radius at which neighbouring corner arcs do not
    // overlap.
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
    // A corner smaller than this on screen would not look round, so four plain points are enough.
    if (radius * mapping_.scale < 0.75f) {
        outline_.insert(outline_.end(), {r.min(), {r.xMax(), r.y}, r.max(), {r.x, r.yMax()}});
        return outline_;
    }
    const int steps = std::max(2, Segments(radius) / 4);
    const Vector2 corners[4] = {{r.xMax() - radius, r.y + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.x + radius, r.yMax() - radius},
                                {r.x + radius, r.y + radius}};
    // Arcs run counter-clockwise from the lower right corner, in the order of the corner centres
    // above. The straight sides come from joining the end of one arc to the start of the next, so
    // both arrays must keep the same order.
    const float startDeg[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= steps; ++i)
            outline_.push_back(
                OnCircle(corners[k], radius, radius,
                         startDeg[k] + 90.f * static_cast<float>(i) / static_cast<float>(steps)));
    return outline_;
}

std::span<const Vector2> CanvasPainter::CircleOutline(Vector2 c, float rx, float ry) {
    outline_.clear();
    const int n = Segments(std::max(rx, ry));
    for (int i = 0; i < n; ++i)
        outline_.push_back(
            OnCircle(c, rx, ry, 360.f * static_cast<float>(i) / static_cast<float>(n)));
    return outline_;
}

void CanvasPainter::FillRect(const Rect& r, const Color& top, const Color& bottom) {
    const PixelVertex quad[4] = {ToPixel(r.min(), bottom), ToPixel({r.xMax(), r.y}, bottom),
                                 ToPixel(r.max(), top), ToPixel({r.x, r.yMax()}, top)};
    batch_.FillConvex(quad, sin_ != 0);
}

void CanvasPainter::FillRoundedRect(const Rect& r, float radius, const Color& top,
                                    const Color& bottom) {
    const auto outline = RoundedRectOutline(r, radius);
    pixels_.clear();
    for (Vector2 p : outline) {
        // Taken from the point before rotation, so the gradient turns with the shape: 0 at the
        // bottom edge, 1 at the top. A rectangle without height takes the bottom colour instead of
        // dividing by zero.
        const float t = r.height > 0 ? (p.y - r.y) / r.height : 0;
        pixels_.push_back(ToPixel(p, Color::Lerp(bottom, top, t)));
    }
    batch_.FillConvex(pixels_);
}

void CanvasPainter::SoftRoundedRect(const Rect& r, float radius, float blur, const Color& c) {
    // The solid core is inset by half the blur on each side: width 100 with blur 20 leaves 80,
    // starting 10 in. The corner radius shrinks by the same 10 to keep the corners concentric.
    const Rect inner{r.x + blur * 0.5f, r.y + blur * 0.5f, std::max(0.f, r.width - blur),
                     std::max(0.f, r.height - blur)};
    const auto outline = RoundedRectOutline(inner, std::max(0.f, radius - blur * 0.5f));
    pixels_.clear();
    for (Vector2 p : outline) pixels_.push_back(ToPixel(p, c));
    batch_.FillConvex(pixels_, false);
    batch_.FeatherOutline(pixels_, blur * mapping_.scale);
}

void CanvasPainter::FillCircle(Vector2 center, float radius, const Color& c) {
    const auto outline = CircleOutline(center, radius, radius);
    pixels_.clear();
    for (Vector2 p : outline) pixels_.push_back(ToPixel(p, c));
    batch_.FillConvex(pixels_);
}

void CanvasPainter::Glow(Vector2 center, Vector2 radii, const Color& c) {
    const auto outline = CircleOutline(center, radii.x, radii.y);
    pixels_.clear();
    // Only the alpha drops to zero at the rim; keeping the colour lets the glow fade without
    // shifting towards another hue.
    for (Vector2 p : outline) pixels_.push_back(ToPixel(p, c.WithAlpha(0)));
    batch_.FillFan(ToPixel(center, c), pixels_, false);
}

// Builds the ring piece as a strip: every step adds an outer and an inner vertex, and two
// triangles join them to the previous pair. The loop runs to n inclusive because n pieces need n +
// 1 pairs. A negative sweep works too, as the segment count uses its size alone.
void CanvasPainter::Arc(Vector2 center, float outer, float inner, float startDeg, float sweepDeg,
                        const Color& c) {
    const int n = Segments(outer, sweepDeg);
    GeometryBatch& b = batch_;
    int prevOuter = -1, prevInner = -1;
    for (int i = 0; i <= n; ++i) {
        const float deg = startDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(n);
        const PixelVertex po = ToPixel(OnCircle(center, outer, outer, deg), c);
        const PixelVertex pi = ToPixel(OnCircle(center, inner, inner, deg), c);
        const int vo = b.Vertex(po.x, po.y, c), vi = b.Vertex(pi.x, pi.y, c);
        if (prevOuter >= 0) {
            b.Triangle(prevOuter, vo, vi);
            b.Triangle(prevOuter, vi, prevInner);
        }
        prevOuter = vo;
        prevInner = vi;
    }
}

void CanvasPainter::FillPolygon(std::span<const Vector2> points, const Color& c) {
    pixels_.clear();
    for (Vector2 p : points) pixels_.push_back(ToPixel(p, c));
    batch_.FillConvex(pixels_);
}

// Fans out from the centre, so the rim may have dents as long as each rim point can be reached
// from the centre in a straight line.
void CanvasPainter::FillStarShaped(Vector2 center, std::span<const Vector2> rim, const Color& c) {
    pixels_.clear();
    for (Vector2 p : rim) pixels_.push_back(ToPixel(p, c));
    batch_.FillFan(ToPixel(center, c), pixels_);
}

void CanvasPainter::Stroke(Vector2 a, Vector2 b, float width, const Color& c) {
    const PixelVertex pa = ToPixel(a, c), pb = ToPixel(b, c);
    batch_.Line(pa.x, pa.y, pb.x, pb.y, width * mapping_.scale, c);
}

void CanvasPainter::RoundStroke(Vector2 a, Vector2 b, float width, const Color& c) {
    Stroke(a, b, width, c);
    FillCircle(a, width * 0.5f, c);
    FillCircle(b, width * 0.5f, c);
}

void CanvasPainter::RadialFill(Vector2 center, std::span<const Vector2> outline, float fill,
                               const Color& c) {
    fill = engine::mathf::Clamp01(fill);
    if (fill <= 0 || outline.size() < 3) return;
    // At a full turn both cut angles coincide, so the whole outline is drawn as a closed fan
    // instead of a sector.
    if (fill >= 1) {
        FillStarShaped(center, outline, c);
        return;
    }
    // Walk the outline clockwise from twelve o'clock, keeping the points the
    // fill has swept, and close the sector at both cut angles.
    const float end = fill * 360.f;
    sector_.clear();
    sector_.push_back(RayExit(center, outline, 90.f));
    swept_.clear();
    for (Vector2 p : outline) {
        const float a = ClockwiseFromTop(center, p);
        // Points exactly on a cut are left out because RayExit supplies both cut points itself.
        if (a > 0 && a < end) swept_.push_back({a, p});
    }
    // The outline may start anywhere and run either way, so sorting by clockwise angle is what
    // puts the swept points in rim order between the two cuts.
    std::sort(swept_.begin(), swept_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& s : swept_) sector_.push_back(s.second);
    // Converts the clockwise angle back to the counter-clockwise one RayExit expects: a fill of
    // 0.25 ends at 90, giving 0, which points right.
    sector_.push_back(RayExit(center, outline, 90.f - end));
    pixels_.clear();
    for (Vector2 p : sector_) pixels_.push_back(ToPixel(p, c));
    // An open fan: the centre plus the swept rim, not closed back to the start.
    GeometryBatch& b = batch_;
    const PixelVertex pc = ToPixel(center, c);
    const int ci = b.Vertex(pc.x, pc.y, c);
    int prev = -1;
    for (const PixelVertex& p : pixels_) {
        const int v = b.Vertex(p.x, p.y, c);
        if (prev >= 0) b.Triangle(ci, prev, v);
        prev = v;
    }
}

}  // namespace desktop
