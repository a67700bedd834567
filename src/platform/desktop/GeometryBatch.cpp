/// @file GeometryBatch.cpp
#include "platform/desktop/GeometryBatch.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

using engine::Color;
using engine::Vector2;

// A vector too short to have a direction becomes zero instead of dividing by almost nothing, so
// repeated outline points add no normal of their own.
Vector2 Normalize(Vector2 v) {
    const float len = v.Length();
    return len > 1e-6f ? v / len : Vector2{};
}

// Shoelace sum over the closed outline. With y pointing down, a positive result means clockwise on
// screen; OutlineNormals needs only the sign.
float SignedArea(std::span<const PixelVertex> p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const PixelVertex& u = p[i];
        const PixelVertex& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

SDL_Color ToSdlColor(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

void GeometryBatch::Clear() {
    vertices_.clear();
    indices_.clear();
}

// The triangles are counted before Clear empties the indices. The count survives the flush and
// adds up over several until TakeFlushedTriangles resets it.
void GeometryBatch::Flush(SDL_Renderer* renderer) {
    flushedTriangles_ += indices_.size() / 3;
    if (!indices_.empty())
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    Clear();
}

int GeometryBatch::Vertex(float x, float y, const Color& c) {
    vertices_.push_back(SDL_Vertex{{x, y}, ToSdlColor(c), {0, 0}});
    return static_cast<int>(vertices_.size()) - 1;
}

void GeometryBatch::Triangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Fills normals_ with one offset per point, overwriting those of the last shape. Moving a point by
// its offset times d shifts both adjoining edges outward by d, so the offsets are longer than 1 at
// corners. The orientation sign makes either winding point outward.
void GeometryBatch::OutlineNormals(std::span<const PixelVertex> p) {
    const std::size_t n = p.size();
    const float orientation = SignedArea(p) >= 0 ? 1.f : -1.f;
    normals_.resize(n);
    auto edgeNormal = [&](std::size_t i) {
        const PixelVertex& a = p[i];
        const PixelVertex& b = p[(i + 1) % n];
        return Normalize(Vector2{b.y - a.y, a.x - b.x} * orientation);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 before = edgeNormal((i + n - 1) % n);
        const Vector2 after = edgeNormal(i);
        Vector2 miter = Normalize(before + after);
        // Cosine of half the turn between the two edge normals. At a square's corner it is 0.707,
        // so the miter grows to 1.414, or one pixel along each axis. From 0.5 down the length
        // stays at 2, which is also what the division gives at 0.5, so there is no jump.
        const float cosHalf = miter.x * after.x + miter.y * after.y;
        // Sharp corners would throw the rim far out; cap the miter length.
        if (cosHalf > 0.5f)
            miter = miter / cosHalf;
        else
            miter = miter * 2.f;
        normals_[i] = miter;
    }
}

// Fans the polygon from its first point, which covers the shape exactly only if it is convex. With
// feathering it adds two rings of n vertices, the inner one opaque and the outer one transparent,
// and joins them with two triangles per edge.
void GeometryBatch::FillConvex(std::span<const PixelVertex> points, bool feather) {
    const std::size_t n = points.size();
    if (n < 3) return;
    const int base = static_cast<int>(vertices_.size());
    if (!feather) {
        for (const PixelVertex& p : points) Vertex(p.x, p.y, p.color);
        for (std::size_t i = 1; i + 1 < n; ++i)
            Triangle(base, base + static_cast<int>(i), base + static_cast<int>(i + 1));
        return;
    }
    OutlineNormals(points);
    // The soft edge straddles the true outline, half a pixel inside and half outside, so the shape
    // keeps its apparent size.
    const float half = kFeather * 0.5f;
    for (std::size_t i = 0; i < n; ++i)
        Vertex(points[i].x - normals_[i].x * half, points[i].y - normals_[i].y * half,
               points[i].color);
    for (std::size_t i = 0; i < n; ++i)
        Vertex(points[i].x + normals_[i].x * half, points[i].y + normals_[i].y * half,
               points[i].color.WithAlpha(0));
    for (std::size_t i = 1; i + 1 < n; ++i)
        Triangle(base, base + static_cast<int>(i), base + static_cast<int>(i + 1));
    for (std::size_t i = 0; i < n; ++i) {
        const int a = base + static_cast<int>(i), b = base + static_cast<int>((i + 1) % n);
        // The outer ring was added right after the inner one in the same order, so a point's outer
        // partner is always n indices further on.
        const int oa = a + static_cast<int>(n), ob = b + static_cast<int>(n);
        Triangle(a, b, ob);
        Triangle(a, ob, oa);
    }
}

// Unlike FillConvex this fans from a vertex of its own and closes the loop from the last rim point
// back to the first. The centre is added before `base` is taken, so rim indices start after it.
void GeometryBatch::FillFan(PixelVertex center, std::span<const PixelVertex> rim, bool feather) {
    const std::size_t n = rim.size();
    if (n < 2) return;
    const int c = Vertex(center.x, center.y, center.color);
    const int base = static_cast<int>(vertices_.size());
    if (feather) OutlineNormals(rim);
    const float half = feather ? kFeather * 0.5f : 0.f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 nrm = feather ? normals_[i] : Vector2{};
        Vertex(rim[i].x - nrm.x * half, rim[i].y - nrm.y * half, rim[i].color);
    }
    for (std::size_t i = 0; i < n; ++i)
        Triangle(c, base + static_cast<int>(i), base + static_cast<int>((i + 1) % n));
    if (!feather) return;
    for (std::size_t i = 0; i < n; ++i)
        Vertex(rim[i].x + normals_[i].x * half, rim[i].y + normals_[i].y * half,
               rim[i].color.WithAlpha(0));
    for (std::size_t i = 0; i < n; ++i) {
        const int a = base + static_cast<int>(i), b = base + static_cast<int>((i + 1) % n);
        const int oa = a + static_cast<int>(n), ob = b + static_cast<int>(n);
        Triangle(a, b, ob);
        Triangle(a, ob, oa);
    }
}

void GeometryBatch::FeatherOutline(std::span<const PixelVertex> points, float width,
                                   float maxSegment, std::span<const std::uint8_t> drawEdge) {
    // Each edge gets its own vertices, nothing is shared at the corners. That lets single edges be
    // left out or cut into pieces without touching their neighbours.
    const std::size_t n = points.size();
    if (n < 3) return;
    OutlineNormals(points);
    for (std::size_t i = 0; i < n; ++i) {
        // Edges beyond the end of drawEdge are drawn, so an empty span means the whole outline.
        if (i < drawEdge.size() && !drawEdge[i]) continue;
        const PixelVertex& a = points[i];
        const PixelVertex& b = points[(i + 1) % n];
        const Vector2 na = normals_[i], nb = normals_[(i + 1) % n];
        const float length = Vector2{b.x - a.x, b.y - a.y}.Length();
        // Rounded up so no piece exceeds the limit: 25 pixels with a limit of 10 make 3 pieces of
        // about 8.3.
        const int pieces =
            maxSegment > 0 ? std::max(1, static_cast<int>(std::ceil(length / maxSegment))) : 1;
        int prevIn = -1, prevOut = -1;
        for (int k = 0; k <= pieces; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
            // Direction and length are blended separately. Blending the vectors alone would
            // shorten the offset in mid-edge wherever the two corner normals differ in direction.
            const Vector2 nrm =
                Normalize(na + (nb - na) * t) * (na.Length() + (nb.Length() - na.Length()) * t);
            const Color c = Color::Lerp(a.color, b.color, t);
            const int in = Vertex(x, y, c);
            const int out = Vertex(x + nrm.x * width, y + nrm.y * width, c.WithAlpha(0));
            if (prevIn >= 0) {
                Triangle(prevIn, in, out);
                Triangle(prevIn, out, prevOut);
            }
            prevIn = in;
            prevOut = out;
        }
    }
}

// Both rings carry the same reduced alpha, so the band does not fade outward as FeatherOutline's
// does. The inner ring lies on the outline itself and the shape's inside is left unfilled.
void GeometryBatch::Halo(std::span<const PixelVertex> points, float width, float alpha) {
    const std::size_t n = points.size();
    if (n < 3) return;
    OutlineNormals(points);
    const int base = static_cast<int>(vertices_.size());
    for (const PixelVertex& p : points) Vertex(p.x, p.y, p.color.WithAlpha(p.color.a * alpha));
    for (std::size_t i = 0; i < n; ++i)
        Vertex(points[i].x + normals_[i].x * width, points[i].y + normals_[i].y * width,
               points[i].color.WithAlpha(points[i].color.a * alpha));
    for (std::size_t i = 0; i < n; ++i) {
        const int a = base + static_cast<int>(i), b = base + static_cast<int>((i + 1) % n);
        const int oa = a + static_cast<int>(n), ob = b + static_cast<int>(n);
        Triangle(a, b, ob);
        Triangle(a, ob, oa);
    }
}

// Builds a quad by moving both ends sideways by half the width. FillConvex then softens it: a 3
// pixel stroke has a solid core of 2 pixels and fades out over a total of 4. When both ends
// coincide the direction is zero and the quad collapses to a point, so nothing shows.
void GeometryBatch::Line(float x0, float y0, float x1, float y1, float width, const Color& c) {
    const Vector2 d = Normalize({x1 - x0, y1 - y0});
    const Vector2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
    const PixelVertex quad[4] = {{x0 + n.x, y0 + n.y, c},
                                 {x1 + n.x, y1 + n.y, c},
                                 {x1 - n.x, y1 - n.y, c},
                                 {x0 - n.x, y0 - n.y, c}};
    FillConvex(quad);
}

}  // namespace desktop
