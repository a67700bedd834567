/// @file WorldRenderer.h
/// The 3D part of a frame: every visible MeshRenderer seen through the
/// camera, lit by one light, sorted back to front and added to a batch.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/GeometryBatch.h"
#include "platform/desktop/MeshPainter.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Camera;
struct Mesh;
class MeshRenderer;
class World;
}  // namespace engine

namespace desktop {

/// One directional light plus ambient.
struct Lighting {
    /// Direction towards the light (normalised when used).
    engine::Vector3 toLight{-0.35f, 1.0f, -0.55f};
    float ambient = 0.6f;
    float diffuse = 0.42f;
    /// How much darker the bottom edge of a side face is than its top edge;
    /// it separates tiles stacked on each other.
    float sideFalloff = 0.8f;
};

/// The light on a face with outward `normal` (world space), as a factor of its colour.
float LightAt(const Lighting& lighting, engine::Vector3 normal);

/// The colour the centre of an upward-facing hexagon top is drawn in, for
/// a material of colour `base` (what a screenshot shows there).
engine::Color TopFaceCentreColour(const Lighting& lighting, const engine::Color& base);

class WorldRenderer {
public:
    Lighting lighting;

    /// Adds the world's visible meshes to `batch`, furthest first; `viewport`
    /// is where the camera's screen lands in the window.
    void Draw(const engine::World& world, const engine::Camera& camera, const SDL_Rect& viewport,
              GeometryBatch& batch);

    /// Meshes drawn by the last Draw.
    int drawnLastFrame() const { return drawn_; }

private:
    struct Item {
        const engine::MeshRenderer* renderer;
        float depth;
        std::uint64_t order;
        /// Another opaque prism sits squarely on this one: its top face and
        /// silhouette rim cannot be seen and are not drawn.
        bool topCovered = false;
        /// Base height, to draw the prisms of one column bottom first.
        float baseY = 0;
        /// A procedural mesh (MeshLibrary) rather than one of the board's shapes.
        const engine::Mesh* custom = nullptr;
    };
    /// An upright opaque prism, for finding the ones stacked on each other.
    struct Upright {
        float x, z, baseY, topY;
        float halfX, halfZ;  ///< world extent of the hexagon along x and z
        std::size_t item;
        std::size_t column;  ///< index (in uprights_) of the bottom prism of its column
    };
    struct Projected {
        float x, y;
        engine::Vector3 world;
        bool valid;
    };

    void AddProcedural(const engine::MeshRenderer& mesh, const engine::Mesh& custom,
                       const engine::Camera& camera);
    void DrawMesh(const Item& item, const engine::Camera& camera, const SDL_Rect& viewport,
                  GeometryBatch& batch);
    /// Finds prisms stacked squarely on each other: their hidden tops are
    /// skipped, and each such column sorts as one piece by the depth of its
    /// foot, so two columns side by side never interleave.
    void FindColumns(const engine::Camera& camera);

    MeshPainter meshPainter_;
    std::vector<Item> items_;
    std::vector<Upright> uprights_;
    std::vector<Projected> projected_;
    std::vector<PixelVertex> face_;
    std::vector<PixelVertex> hull_;
    std::vector<int> hullIndex_;
    int drawn_ = 0;
};

}  // namespace desktop
