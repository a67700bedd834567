/// @file WorldRenderer.h
/// The 3D part of a frame: every visible MeshRenderer seen through the
/// camera, lit by one light, sorted back to front and added to a batch.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/desktop/GeometryBatch.h"
#include "platform/desktop/MeshPainter.h"

#include "platform/engine/core/Math.h"

namespace engine {
class Camera;
class MeshRenderer;
struct Mesh;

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

    /// The two halves of Draw. Gather finds what is to be drawn and returns a
    /// fingerprint of it (meshes, their transforms and colours, the camera,
    /// the viewport and the light): equal fingerprints draw equal pictures.
    /// Procedural meshes read more (material properties): while one is in
    /// view the fingerprint changes every frame.
    std::uint64_t Gather(const engine::World& world, const engine::Camera& camera,
                         const SDL_Rect& viewport);
    /// Draws what the last Gather found.
    void DrawGathered(const engine::Camera& camera, const SDL_Rect& viewport, GeometryBatch& batch);

    /// How to draw the gathered world over a picture of its resting part
    /// (the columns that did not change), so that a drag repaints only the
    /// stack it carries and what lies over it on screen.
    struct LayerPlan {
        /// Draw everything afresh: the camera or light moved, something
        /// changes every frame, or too much of the screen changed.
        bool direct = true;
        /// The picture must be painted again first (DrawResting): something
        /// in it changed, or what moved has come to rest.
        bool rebuild = false;
        /// Window areas drawn afresh over the picture (DrawArea), none
        /// overlapping another.
        std::span<const SDL_Rect> areas;
    };
    /// Compares what the last Gather found with the resting picture.
    /// `volatileScene` says the picture cannot be kept this frame (a new
    /// backdrop, live particles, no texture to keep it in).
    LayerPlan PlanLayers(const engine::Camera& camera, const SDL_Rect& viewport,
                         bool volatileScene);
    /// Draws the resting part at `local` (the picture's pixels) and
    /// remembers it as the picture's content.
    void DrawResting(const engine::Camera& camera, const SDL_Rect& local, GeometryBatch& batch);
    /// The resting picture was painted over with something else.
    void ForgetResting() { restValid_ = false; }
    /// Draws every mesh that reaches into `area`; the caller clips to it.
    void DrawArea(const engine::Camera& camera, const SDL_Rect& viewport, const SDL_Rect& area,
                  GeometryBatch& batch);

    /// Meshes drawn by the last Draw.
    int drawnLastFrame() const { return drawn_; }
    /// Faces (and rim pieces) the last Draw left out because a mesh drawn
    /// later covers them completely.
    int hiddenLastFrame() const { return hidden_; }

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
        /// Items of one column share the group of its foot; a lone item has its own.
        std::size_t group = 0;
        /// Its projected corners: projected_[firstVertex, firstVertex + vertexCount).
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        bool visible = false;  ///< projected in front of the near plane
        bool opaque = false;
        std::size_t column = 0;  ///< index into columns_
        /// A procedural mesh (MeshLibrary) rather than one of the board's shapes.
        const engine::Mesh* custom = nullptr;
        /// Everything its picture depends on, besides the camera and light.
        std::uint64_t print = 0;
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
    /// What one column (or lone mesh) covers on screen: the convex hull of its
    /// corners, which its front faces fill completely when it is opaque and its
    /// pieces sit flush on each other.
    struct Column {
        std::size_t hullStart = 0, hullCount = 0;  ///< into hulls_
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        std::size_t firstDrawn = 0;  ///< draw position of its first item
        std::size_t lastDrawn = 0;   ///< draw position of its top item (which draws the rim)
        bool occludes = true;
        /// Not part of the resting picture: drawn afresh in its area.
        bool moving = false;
        /// Its pixels (outline, rim and all) lie inside `area`.
        bool bounded = false;
        SDL_Rect area{};
    };

    void AddProcedural(const engine::MeshRenderer& mesh, const engine::Mesh& custom,
                       const engine::Camera& camera);
    /// Prints symbol `symbol` on the top face of the hex prism placed by `m`,
    /// in an ink that stands out from the face's colour `top`.
    void DrawTopSymbol(int symbol, const engine::Color& top, const engine::Matrix4& m,
                       const engine::Camera& camera, const SDL_Rect& viewport,
                       GeometryBatch& batch);
    void DrawMesh(const Item& item, std::size_t position, const engine::Camera& camera,
                  const SDL_Rect& viewport, GeometryBatch& batch);
    /// Finds prisms stacked squarely on each other: their hidden tops are
    /// skipped, and each such column sorts as one piece by the depth of its
    /// foot, so two columns side by side never interleave.
    void FindColumns(const engine::Camera& camera);
    /// Columns, draw order and screen outlines of the gathered items.
    void Arrange(const engine::Camera& camera, const SDL_Rect& viewport);
    /// Marks the columns holding an item whose print is not in `prints`
    /// (sorted) as moving; false when one of them has no bounded area.
    bool MarkMoving(const std::vector<std::uint64_t>& prints);
    /// Projects every item and builds the columns' hulls and the grid that
    /// finds them by screen position.
    void BuildColumns(const engine::Camera& camera, const SDL_Rect& viewport);
    /// Whether every point lies at least `margin` pixels inside a column that
    /// is drawn after `position` (other than `own`): then what they outline is
    /// painted over completely and need not be drawn.
    bool Covered(std::span<const PixelVertex> points, std::size_t position, std::size_t own,
                 float margin) const;

    MeshPainter meshPainter_;
    std::vector<Item> items_;
    std::vector<Upright> uprights_;
    std::vector<Projected> projected_;
    std::vector<Column> columns_;
    std::vector<PixelVertex> hulls_;
    std::vector<std::vector<std::size_t>> grid_;
    int gridColumns_ = 0, gridRows_ = 0;
    float gridX_ = 0, gridY_ = 0;
    std::vector<PixelVertex> face_;
    std::vector<PixelVertex> symbol_;
    std::vector<PixelVertex> hull_;
    std::vector<int> hullIndex_;
    std::vector<std::uint8_t> rimEdges_;
    std::vector<std::uint8_t> looseGroups_;  ///< by group: a column with gaps between its pieces
    std::vector<std::size_t> columnOf_;      ///< by group: its index in columns_
    std::vector<std::size_t> order_;
    std::vector<Item> allItems_;             ///< the gathered items while the resting part is drawn
    std::vector<std::uint64_t> prints_;      ///< this frame's item prints, sorted
    std::vector<std::uint64_t> lastPrints_;  ///< the last frame's
    std::vector<std::uint64_t> restPrints_;  ///< the resting picture's
    std::vector<SDL_Rect> areas_;
    std::uint64_t scenePrint_ = 0;  ///< camera, viewport and light of the last Gather
    std::uint64_t lastScene_ = 0;
    std::uint64_t restScene_ = 0;
    SDL_Rect planned_{};  ///< the viewport of the last PlanLayers
    bool restValid_ = false;
    static constexpr int kGridCell = 48;
    int drawn_ = 0;
    int hidden_ = 0;
    std::uint64_t volatileFrames_ = 0;
};

}  // namespace desktop
