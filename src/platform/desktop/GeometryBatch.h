/// @file GeometryBatch.h
/// Collects coloured triangles for SDL_RenderGeometry and draws them in one
/// call; the buffers are reused so a warm frame allocates nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"

namespace desktop {

/// A point in window pixels (origin top-left, y down) with its colour.
struct PixelVertex {
    float x = 0, y = 0;
    engine::Color color;
};

/// Triangles in window pixels, drawn in the order they were added.
class GeometryBatch {
public:
    /// Width in pixels of the soft edge that anti-aliases filled shapes.
    static constexpr float kFeather = 1.0f;

    void Clear();
    bool empty() const { return indices_.empty(); }
    std::size_t vertexCount() const { return vertices_.size(); }
    /// Triangles drawn by Flush since the last call.
    std::size_t TakeFlushedTriangles() { return std::exchange(flushedTriangles_, 0); }
    /// Draws everything collected (untextured) and clears; the clip rect in
    /// force on the renderer applies.
    void Flush(SDL_Renderer* renderer);

    /// Adds a vertex and returns its index.
    int Vertex(float x, float y, const engine::Color& c);
    void Triangle(int a, int b, int c);

    /// A convex polygon (either winding) with an anti-aliased rim.
    void FillConvex(std::span<const PixelVertex> points, bool feather = true);
    /// A polygon that is star-shaped around `center` (every boundary point
    /// visible from it: stars, gears, sectors), fanned from the centre.
    void FillFan(PixelVertex center, std::span<const PixelVertex> rim, bool feather = true);
    /// A soft rim outside a convex outline: opaque inside, transparent
    /// `width` pixels further out (shadows, glows, anti-aliasing).
    /// With `maxSegment` > 0 the rim is cut into pieces at most that many
    /// pixels long: a software rasteriser scans each triangle's bounding box,
    /// and a long diagonal sliver has a big one. With `drawEdge` given, only
    /// the edges (from point i to i + 1) whose entry is non-zero get a rim.
    void FeatherOutline(std::span<const PixelVertex> points, float width, float maxSegment = 0,
                        std::span<const std::uint8_t> drawEdge = {});
    /// A band `width` pixels wide just outside a convex outline in the
    /// outline's colours at `alpha`: a cheap stand-in for edge coverage that
    /// a software rasteriser fills as flat colour.
    void Halo(std::span<const PixelVertex> points, float width, float alpha);
    /// A straight stroke of `width` pixels with soft edges.
    void Line(float x0, float y0, float x1, float y1, float width, const engine::Color& c);

private:
    /// Outward unit normal at every vertex of a closed outline, into normals_.
    void OutlineNormals(std::span<const PixelVertex> points);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<engine::Vector2> normals_;
    std::vector<int> ring_;
    std::size_t flushedTriangles_ = 0;
};

/// SDL's colour for an engine colour (components 0..1, clamped).
SDL_Color ToSdlColor(const engine::Color& c);

}  // namespace desktop
