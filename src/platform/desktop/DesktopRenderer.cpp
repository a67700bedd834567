/// @file DesktopRenderer.cpp
#include "platform/desktop/DesktopRenderer.h"

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/WindowHaptics.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Camera.h"

namespace desktop {
namespace {

using engine::Color;

void SetDrawColor(SDL_Renderer* r, const Color& c) {
    const SDL_Color s = ToSdlColor(c);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
}

}  // namespace

DesktopRenderer::DesktopRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), text_(TextCache::Create(renderer)), ui_(renderer, text_.get(), batch_) {
    ui_.SetTextures([this](const std::string& name) { return targets_.Find(name); });
    if (!text_) engine::Log::Warning("Renderer: texts will not be drawn (no font)");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

DesktopRenderer::~DesktopRenderer() {
    if (backdropTexture_) SDL_DestroyTexture(backdropTexture_);
}

void DesktopRenderer::SetViewport(const SDL_Rect& window, const SDL_Rect& viewport) {
    window_ = window;
    viewport_ = viewport;
    viewportSet_ = true;
}

void DesktopRenderer::RenderFrame(engine::Engine& engine) {
    if (!viewportSet_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        window_ = viewport_ = {0, 0, w, h};
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const int textureCameras = targets_.Render(engine.world(), world_.lighting, batch_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!SDL_RectEquals(&window_, &viewport_)) {
        SetDrawColor(renderer_, backdrop.letterbox);
        SDL_RenderClear(renderer_);
    }
    DrawBackdrop();

    stats_ = {};
    stats_.textureCameras = textureCameras;
    if (const engine::Camera* camera = engine::Camera::main()) {
        world_.Draw(engine.world(), *camera, viewport_, batch_);
        stats_.meshes = world_.drawnLastFrame();
        stats_.particles = particles_.DrawWorld(*camera, viewport_, batch_);
    }
    stats_.vertices = batch_.vertexCount();
    batch_.Flush(renderer_);

    ui_.Draw(engine.world(), viewport_);
    stats_.widgets = ui_.drawnLastFrame();

    if (haptics_) DrawPulse(haptics_->Strength(SDL_GetTicks64()));
    batch_.Flush(renderer_);
    if (text_) text_->EndFrame();
}

void DesktopRenderer::RefreshBackdropTexture() {
    const bool same = backdropTexture_ && backdropW_ == viewport_.w && backdropH_ == viewport_.h &&
                      backdropDrawn_.top == backdrop.top &&
                      backdropDrawn_.bottom == backdrop.bottom &&
                      backdropDrawn_.glow == backdrop.glow;
    if (same) return;
    if (backdropTexture_) SDL_DestroyTexture(backdropTexture_);
    backdropTexture_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_)) return;
    backdropTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, viewport_.w, viewport_.h);
    if (!backdropTexture_) return;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, backdropTexture_);
    const SDL_Rect saved = viewport_;
    viewport_ = {0, 0, saved.w, saved.h};
    PaintBackdrop();
    batch_.Flush(renderer_);
    viewport_ = saved;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(backdropTexture_, SDL_BLENDMODE_NONE);
    backdropDrawn_ = backdrop;
    backdropW_ = viewport_.w;
    backdropH_ = viewport_.h;
}

void DesktopRenderer::DrawBackdrop() {
    RefreshBackdropTexture();
    if (backdropTexture_) {
        SDL_RenderCopy(renderer_, backdropTexture_, nullptr, &viewport_);
        return;
    }
    PaintBackdrop();
}

void DesktopRenderer::PaintBackdrop() {
    const auto x0 = static_cast<float>(viewport_.x), y0 = static_cast<float>(viewport_.y);
    const auto x1 = x0 + static_cast<float>(viewport_.w), y1 = y0 + static_cast<float>(viewport_.h);
    const PixelVertex quad[4] = {{x0, y0, backdrop.top},
                                 {x1, y0, backdrop.top},
                                 {x1, y1, backdrop.bottom},
                                 {x0, y1, backdrop.bottom}};
    batch_.FillConvex(quad, false);
    CanvasPainter& painter = backdropPainter_;
    painter.SetMapping(engine::CanvasMapping::ForScreen(
                           {static_cast<float>(viewport_.w), static_cast<float>(viewport_.h)}),
                       viewport_);
    painter.Glow({540, 1000}, {760, 820}, backdrop.glow);
}

void DesktopRenderer::DrawPulse(float strength) {
    if (strength <= 0.01f) return;
    // A warm glow creeping in from the window's edges, like a phone buzzing in the hand.
    const float w = static_cast<float>(window_.w), h = static_cast<float>(window_.h);
    const float depth = 6.f + 18.f * strength;
    const Color edge{1.f, 0.78f, 0.25f, 0.85f * strength};
    const Color clear = edge.WithAlpha(0);
    auto band = [&](float ax, float ay, float bx, float by, float cx, float cy, float dx,
                    float dy) {
        const int a = batch_.Vertex(ax, ay, edge), b = batch_.Vertex(bx, by, edge);
        const int c = batch_.Vertex(cx, cy, clear), d = batch_.Vertex(dx, dy, clear);
        batch_.Triangle(a, b, c);
        batch_.Triangle(a, c, d);
    };
    band(0, 0, w, 0, w - depth, depth, depth, depth);
    band(w, h, 0, h, depth, h - depth, w - depth, h - depth);
    band(0, h, 0, 0, depth, depth, depth, h - depth);
    band(w, 0, w, h, w - depth, h - depth, w - depth, depth);
}

}  // namespace desktop
