/// @file DesktopRenderer.h
/// The engine's renderer on a desktop window: background, the camera's view
/// of the world, the UI canvas over it, and the vibration pulse on top.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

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

/// What the last frame drew. The world's figures are those of its last
/// drawing, also when the frame copied it from the cache.
struct FrameStats {
    int meshes = 0;
    int widgets = 0;
    std::size_t vertices = 0;
    /// Faces and rim pieces of the world left out as painted over.
    int hiddenFaces = 0;
    /// Every triangle of the frame, world and UI.
    std::size_t triangles = 0;
    /// Triangles of the world drawn this frame (none when it came from a cache).
    std::size_t worldTriangles = 0;
    /// The world, or the whole frame, came from the cached picture of the last frame.
    bool worldFromCache = false;
    bool frameFromCache = false;
    /// Areas drawn afresh over the cached pictures (what moves, and what
    /// reaches into its place); none when the frame was drawn whole.
    int freshAreas = 0;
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
    /// Whether the target still holds the last frame when the next begins
    /// (RendererChoice::keepsFrame, or an off-screen surface): a frame then
    /// repaints only what changed since, not the whole screen.
    void SetFrameKept(bool kept) { frameKept_ = kept; }

    void RenderFrame(engine::Engine& engine) override;

    const FrameStats& stats() const { return stats_; }
    TextCache* text() const { return text_.get(); }

private:
    /// A picture kept in a render-target texture the size of the viewport.
    struct CachedPicture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool fresh = false;  ///< holds what the last frame showed
    };
    /// Whether any 3D particle the camera sees is alive.
    static bool WorldParticlesLive(const engine::Camera& camera);
    /// Draws the gathered world into the current target at `viewport`: all
    /// of it, its resting part at `resting` (the world picture's pixels), or
    /// what reaches into `area`.
    void PaintWorld(const engine::Camera& camera, const SDL_Rect& viewport, const SDL_Rect* resting,
                    const SDL_Rect* area = nullptr);
    /// Makes the texture fit the viewport; false when the renderer has none.
    bool Prepare(CachedPicture& picture);
    void Copy(const CachedPicture& picture, const SDL_Rect& target);
    /// Copies the part of `picture` under `area` (window pixels) there.
    void CopyPart(SDL_Texture* picture, const SDL_Rect& area);
    void ClearLetterbox();
    void DrawBackdropAt(const SDL_Rect& target);
    /// Paints the backdrop into a texture once per size and colours, so a
    /// frame copies it instead of filling the screen with a gradient.
    /// True when it was painted afresh (or could not be kept).
    bool RefreshBackdropTexture();
    void PaintBackdrop();
    /// Whether there was a pulse to draw.
    bool DrawPulse(float strength);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextCache> text_;
    GeometryBatch batch_;
    CanvasPainter backdropPainter_{batch_};
    WorldRenderer world_;
    UiRenderer ui_;
    ParticlePainter particles_;
    RenderTargets targets_{renderer_};
    const WindowHaptics* haptics_ = nullptr;
    SDL_Rect window_{0, 0, 0, 0};
    SDL_Rect viewport_{0, 0, 0, 0};
    bool viewportSet_ = false;
    SDL_Texture* backdropTexture_ = nullptr;
    Backdrop backdropDrawn_;
    int backdropW_ = 0, backdropH_ = 0;
    CachedPicture worldCache_;           ///< backdrop and the world's resting part
    CachedPicture frameCache_;           ///< that and the UI
    bool worldCacheHoldsWorld_ = false;  ///< rather than the backdrop alone (no camera)
    std::uint64_t uiPrint_ = 0;          ///< what the UI looked like last frame
    bool frameKept_ = false;
    /// The target holds the frame picture with `shownAreas_` drawn over it.
    bool screenHoldsFrame_ = false;
    std::vector<SDL_Rect> shownAreas_;
    FrameStats stats_;
    FrameStats worldStats_;
};

}  // namespace desktop
