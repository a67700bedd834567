/// @file MeshPainter.h
/// Draws a procedural low-poly mesh: flat-lit faces sorted far to near, each
/// part in its colour times its slot's material, with the material's
/// bottom-to-top reveal ("_FillAmount" between "_RangeDown" and "_RangeUp",
/// the rest a pale ghost) and black-out ("_BlackOut").
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/desktop/GeometryBatch.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Camera;
struct Material;
struct Mesh;
class MeshRenderer;
}  // namespace engine

namespace desktop {

struct Lighting;

/// The reveal a material asks for, in mesh-local heights.
struct Reveal {
    bool active = false;
    float height = 0;      ///< drawn in colour up to here
    float ghostAlpha = 0;  ///< the part above, as a pale see-through shape
};

/// What `material` reveals of a mesh spanning `minY`..`maxY`: without
/// "_FillAmount" everything; the range defaults to the mesh's own height.
Reveal RevealOf(const engine::Material* material, float minY, float maxY);

class MeshPainter {
public:
    /// Adds the mesh's visible faces to `batch`; false when nothing was drawn
    /// (invisible, or crossing the near plane).
    bool Paint(const engine::Mesh& mesh, const engine::MeshRenderer& renderer,
               const engine::Camera& camera, const SDL_Rect& viewport, const Lighting& lighting,
               GeometryBatch& batch);

private:
    struct FaceOrder {
        float depth;
        int face;
    };
    void Emit(const std::vector<engine::Vector3>& local, const engine::Color& color, bool feather,
              GeometryBatch& batch);

    engine::Matrix4 matrix_;
    const engine::Camera* camera_ = nullptr;
    SDL_Rect viewport_{};
    std::vector<FaceOrder> order_;
    std::vector<engine::Vector3> polygon_, below_, above_;
    std::vector<PixelVertex> pixels_;
};

}  // namespace desktop
