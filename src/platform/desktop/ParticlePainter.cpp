/// @file ParticlePainter.cpp
#include "platform/desktop/ParticlePainter.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/desktop/CanvasPainter.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/ParticleSystem.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vector3;
namespace sprites = engine::particlesprites;

/// Below this many pixels a soft rim costs more than it shows.
constexpr float kFeatherFrom = 7.f;

Color Tinted(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Builds the outline in `points_` around (x, y), already turned, then hands it to the batch as a
// fan or a convex polygon. Any sprite name other than circle, star or strip is drawn as a square.
void ParticlePainter::Shape(std::string_view sprite, float x, float y, float size,
                            float rotationDegrees, const Color& color, GeometryBatch& batch) {
    if (size < 0.5f || color.a <= 0.004f) return;
    // Window pixels run y down, so a counter-clockwise turn on screen is a
    // negative angle here.
    const float a = -rotationDegrees * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // Turns an offset from the centre, then moves it to (x, y). At 90 degrees the offset (1, 0)
    // becomes (0, -1), so what pointed right now points up on screen.
    auto corner = [&](float dx, float dy) {
        return PixelVertex{x + dx * c - dy * s, y + dx * s + dy * c, color};
    };
    const bool feather = size >= kFeatherFrom;
    // The member vector is reused between particles to keep its capacity, so the last outline must
    // be cleared first.
    points_.clear();
    if (sprite == sprites::kCircle || sprite == sprites::kStar) {
        const bool star = sprite == sprites::kStar;
        const int n = 10;
        for (int i = 0; i < n; ++i) {
            const float t = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / n;
            // Ten corners start at the top. For a star each odd one is pulled in: size 20 gives
            // tips at radius 10 and notches at 4.5, so five points.
            const float r = size * 0.5f * (star && (i % 2) ? 0.45f : 1.f);
            points_.push_back(corner(r * std::sin(t), -r * std::cos(t)));
        }
        // A star is not convex, so its triangles must spread from the centre; the disc can go out
        // as a plain convex outline.
        if (star)
            batch.FillFan({x, y, color}, points_, feather);
        else
            batch.FillConvex(points_, feather);
        return;
    }
    float w = size * 0.5f, h = size * 0.5f;
    if (sprite == sprites::kStrip) {
        // A paper strip seen turning over: it narrows and widens as it falls.
        h = size * 0.3f * (0.2f + 0.8f * std::fabs(std::cos(rotationDegrees * 0.05f)));
    }
    const std::pair<float, float> corners[] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    for (const auto& [dx, dy] : corners) points_.push_back(corner(dx, dy));
    batch.FillConvex(points_, feather);
}

int ParticlePainter::DrawWorld(const engine::Camera& camera, const SDL_Rect& viewport,
                               GeometryBatch& batch) {
    int drawn = 0;
    for (const engine::ParticleSystem* system : engine::ParticleSystem::All()) {
        if (system->uiSpace() || system->particleCount() == 0 || !system->isActiveAndEnabled() ||
            !camera.Sees(system->gameObject().layer()))
            continue;
        // Pixels per world unit at depth 1. With 600 pixels and a 60 degree view this is about
        // 520, so a particle of size 1 at depth 10 covers about 52 pixels.
        const float focal = camera.orthographic
                                ? 0.f
                                : 0.5f * static_cast<float>(camera.pixelHeight()) /
                                      std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
        const float orthoScale =
            0.5f * static_cast<float>(camera.pixelHeight()) / camera.orthographicSize;
        const float scale = system->transform().lossyScale().x;
        for (const engine::Particle& p : system->particles()) {
            const Vector3 s = camera.WorldToScreenPoint(system->WorldPosition(p));
            // Besides hiding what is too near, this keeps a zero or negative depth out of the
            // division below while the near plane is positive.
            if (s.z <= camera.nearClipPlane) continue;
            const float pixels = p.size * scale * (camera.orthographic ? orthoScale : focal / s.z);
            // Screen points count y up from the viewport's bottom, window pixels down: with y 100,
            // height 600 and s.y 50 the particle lands at 650.
            Shape(system->sprite, static_cast<float>(viewport.x) + s.x,
                  static_cast<float>(viewport.y + viewport.h) - s.y, pixels, p.rotation,
                  Tinted(p.color, system->color), batch);
            ++drawn;
        }
    }
    return drawn;
}

int ParticlePainter::DrawUi(const engine::ParticleSystem& system, const engine::Rect& frameRect,
                            engine::Vector2 scale, const Color& tint, CanvasPainter& painter) {
    const engine::Vector2 center = frameRect.center();
    // A negative scale mirrors the positions, but the size must stay positive or `Shape` would
    // drop every particle as too small.
    const float unit = painter.pixelsPerUnit() * std::fabs(scale.x);
    for (const engine::Particle& p : system.particles()) {
        const PixelVertex at = painter.ToPixel(
            {center.x + p.position.x * scale.x, center.y + p.position.y * scale.y}, {});
        Shape(system.sprite, at.x, at.y, p.size * unit, p.rotation, Tinted(p.color, tint),
              painter.batch());
    }
    return system.particleCount();
}

}  // namespace desktop
