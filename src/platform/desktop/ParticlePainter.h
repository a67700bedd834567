/// @file ParticlePainter.h
/// Draws particle systems: the 3D ones through a camera after the world's
/// meshes, the canvas ones where the UI walk meets them. Each particle is a
/// flat shape in window pixels (square, tumbling paper strip, disc, star).
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/desktop/GeometryBatch.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace desktop {

class CanvasPainter;

class ParticlePainter {
public:
    /// Every live 3D system `camera` sees, into `batch`; returns the particles
    /// drawn. Walks only the systems that exist, so a frame without effects
    /// costs nothing.
    int DrawWorld(const engine::Camera& camera, const SDL_Rect& viewport, GeometryBatch& batch);
    /// One canvas system whose emitter sits at the centre of `frameRect`
    /// (canvas units) scaled by `scale`, tinted by `tint` (its colour times
    /// the canvas groups above it).
    int DrawUi(const engine::ParticleSystem& system, const engine::Rect& frameRect,
               engine::Vector2 scale, const engine::Color& tint, CanvasPainter& painter);

    /// One particle centred on window pixel (x, y), `size` pixels across.
    void Shape(std::string_view sprite, float x, float y, float size, float rotationDegrees,
               const engine::Color& color, GeometryBatch& batch);

private:
    std::vector<PixelVertex> points_;
};

}  // namespace desktop
