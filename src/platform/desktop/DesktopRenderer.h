/// @file DesktopRenderer.h
/// The engine's renderer on a desktop window: background, the camera's view
/// of the world, the UI canvas over it, and the vibration pulse on top.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/GeometryBatch.h"
#include "platform/desktop/ParticlePainter.h"
#include "platform/desktop/RenderTargets.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/WorldRenderer.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/media/RenderBackend.h"

namespace desktop {

class TextCache;
class WindowHaptics;

/// The backdrop behind the world: a vertical gradient inside the game's
/// viewport and a plain colour in the letterbox bars around it.
struct Backdrop {
    engine::Color top{0.36f, 0.58f, 0.93f, 1};
    engine::Color bottom{0.69f, 0.55f, 0.92f, 1};
    /// A soft light in the middle of the screen, behind the board.
    engine::Color glow{1, 1, 1, 0.22f};
    engine::Color letterbox{0.08f, 0.07f, 0.16f, 1};
};

/// What the last frame drew.
struct FrameStats {
    int meshes = 0;
    int widgets = 0;
    std::size_t vertices = 0;
    int particles = 0;       ///< 3D particles (canvas ones count as widgets)
    int textureCameras = 0;  ///< cameras drawn into render textures
};

/// Draws into the renderer's current target; presenting is the window's job.
class DesktopRenderer final : public engine::RenderBackend {
public:
    /// Opens the fonts for texts; without them the UI is drawn without text (logged).
    explicit DesktopRenderer(SDL_Renderer* renderer);
    ~DesktopRenderer() override;
    DesktopRenderer(const DesktopRenderer&) = delete;
    DesktopRenderer& operator=(const DesktopRenderer&) = delete;

    Backdrop backdrop;
    Lighting& lighting() { return world_.lighting; }

    /// The window's drawable size and the letterboxed game area inside it
    /// (pixels, top-left origin). Until set, the game fills the renderer's output.
    void SetViewport(const SDL_Rect& window, const SDL_Rect& viewport);
    /// The window frame pulses while this reports a vibration; may be null.
    void SetHaptics(const WindowHaptics* haptics) { haptics_ = haptics; }

    void RenderFrame(engine::Engine& engine) override;

    const FrameStats& stats() const { return stats_; }
    TextCache* text() const { return text_.get(); }

private:
    void DrawBackdrop();
    /// Paints the backdrop into a texture once per size and colours, so a
    /// frame copies it instead of filling the screen with a gradient.
    void RefreshBackdropTexture();
    void PaintBackdrop();
    void DrawPulse(float strength);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextCache> text_;
    GeometryBatch batch_;
    CanvasPainter backdropPainter_{batch_};
    WorldRenderer world_;
    ParticlePainter particles_;
    RenderTargets targets_{renderer_};
    UiRenderer ui_;
    const WindowHaptics* haptics_ = nullptr;
    SDL_Rect window_{0, 0, 0, 0};
    SDL_Rect viewport_{0, 0, 0, 0};
    bool viewportSet_ = false;
    SDL_Texture* backdropTexture_ = nullptr;
    Backdrop backdropDrawn_;
    int backdropW_ = 0, backdropH_ = 0;
    FrameStats stats_;
};

}  // namespace desktop
