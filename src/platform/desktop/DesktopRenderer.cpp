/// @file DesktopRenderer.cpp
#include "platform/desktop/DesktopRenderer.h"

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/Fingerprint.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/WindowHaptics.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/ParticleSystem.h"

namespace desktop {
namespace {

using engine::Color;

void SetDrawColor(SDL_Renderer* r, const Color& c) {
    const SDL_Color s = ToSdlColor(c);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
}

}  // namespace

// Members are initialised in the order the class declares them, so text_ has to be declared before
// ui_, which takes its raw pointer here. That pointer is null when no font was found.
DesktopRenderer::DesktopRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), text_(TextCache::Create(renderer)), ui_(renderer, text_.get(), batch_) {
    // Names are looked up in targets_ each time ui_ asks. The lambda captures this, so the
    // renderer must not move while ui_ can still call it.
    ui_.SetTextures([this](const std::string& name) { return targets_.Find(name); });
    if (!text_) engine::Log::Warning("Renderer: texts will not be drawn (no font)");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// SDL frees a renderer's textures along with it, so renderer_ must still be alive when this runs.
DesktopRenderer::~DesktopRenderer() {
    if (backdropTexture_) SDL_DestroyTexture(backdropTexture_);
    for (CachedPicture* picture : {&worldCache_, &frameCache_})
        if (picture->texture) SDL_DestroyTexture(picture->texture);
}

// After the first call RenderFrame no longer asks SDL for the output size, so the caller must call
// this again whenever the window changes.
void DesktopRenderer::SetViewport(const SDL_Rect& window, const SDL_Rect& viewport) {
    // A new size may come with a new back buffer.
    if (!SDL_RectEquals(&window, &window_) || !SDL_RectEquals(&viewport, &viewport_))
        screenHoldsFrame_ = false;
    window_ = window;
    viewport_ = viewport;
    viewportSet_ = true;
}

void DesktopRenderer::RenderFrame(engine::Engine& engine) {
    // Without a given viewport the whole output is used. Both rectangles are then equal, so there
    // is no letterbox and comparing the window alone is enough.
    if (!viewportSet_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w != window_.w || h != window_.h) screenHoldsFrame_ = false;
        window_ = viewport_ = {0, 0, w, h};
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Runs before stats_ is cleared, which is why the count waits in a local variable.
    const int textureCameras = targets_.Render(engine.world(), world_.lighting, batch_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    stats_ = {};
    stats_.textureCameras = textureCameras;
    // The resting part of the world is drawn once into a texture, and the
    // widgets over it into a second one while they keep still; a frame copies
    // those and draws afresh only the areas of what moves (a dragged stack)
    // with everything that reaches into them. A turning camera, or too much
    // in motion, draws the whole frame straight to the screen.
    const engine::Camera* camera = engine::Camera::main();
    if (camera) world_.Gather(engine.world(), *camera, viewport_);
    const std::uint64_t uiPrint = ui_.Gather(engine.world(), viewport_);
    // Also true while no backdrop texture can be made, which keeps a frame without a camera on the
    // direct path.
    const bool backdropChanged = RefreshBackdropTexture();
    const bool uiSteady = uiPrint == uiPrint_;
    uiPrint_ = uiPrint;
    WorldRenderer::LayerPlan plan;
    if (camera) {
        // Particles move every frame they live: no cached world while any fly.
        const bool keepable = backdropTexture_ && Prepare(worldCache_);
        plan = world_.PlanLayers(*camera, viewport_,
                                 backdropChanged || !keepable || WorldParticlesLive(*camera));
        // A picture lost with its texture is painted again.
        plan.rebuild = plan.rebuild || (!plan.direct && !worldCache_.fresh);
    } else {
        // The world picture then holds the backdrop alone.
        world_.ForgetResting();
        // Example without a camera: the frame in which a backdrop colour changes is drawn directly
        // and marks the pictures stale, the next one rebuilds the world picture, and the one after
        // that only copies.
        plan.direct = !backdropTexture_ || backdropChanged || !Prepare(worldCache_);
        // A picture painted while there was a camera still shows the world, so it is repainted
        // even though it is fresh.
        plan.rebuild = !plan.direct && (!worldCache_.fresh || worldCacheHoldsWorld_);
    }
    if (plan.rebuild) worldCacheHoldsWorld_ = camera != nullptr;
    // What the screen shows now, when it is what the next frame starts from.
    bool holdsFrame = false;
    if (plan.direct) {
        // The kept pictures no longer match what is shown. Their textures stay allocated for a
        // later rebuild, and holdsFrame stays false so that the next frame does not patch this
        // one.
        worldCache_.fresh = frameCache_.fresh = false;
        ClearLetterbox();
        DrawBackdropAt(viewport_);
        if (camera) PaintWorld(*camera, viewport_, nullptr);
        ui_.DrawGathered();
    } else {
        // The pictures have their origin at the viewport's corner, so painting into them uses this
        // rectangle instead of viewport_.
        const SDL_Rect local{0, 0, viewport_.w, viewport_.h};
        if (plan.rebuild) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, worldCache_.texture);
            DrawBackdropAt(local);
            if (camera) PaintWorld(*camera, local, &local);
            SDL_SetRenderTarget(renderer_, previous);
            worldCache_.fresh = true;
            // The frame picture contains a copy of the world picture, so it goes stale with it.
            frameCache_.fresh = false;
        }
        if (!uiSteady) frameCache_.fresh = false;
        // Widgets that change every frame are drawn over, not kept.
        const bool withUi = uiSteady && Prepare(frameCache_);
        // Read before the picture is filled below, so a frame that has to paint it does not count
        // as coming from the cache.
        stats_.frameFromCache = withUi && frameCache_.fresh && plan.areas.empty();
        stats_.worldFromCache = !plan.rebuild && plan.areas.empty();
        // On a screen that kept the last frame, repainting the areas drawn
        // then from the picture restores the picture entire.
        const bool repaint = frameKept_ && screenHoldsFrame_ && withUi && frameCache_.fresh;
        // Painting sets fresh, so repaint had to be decided above: a picture made just now differs
        // from what the screen shows and must be copied whole.
        if (withUi && !frameCache_.fresh) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, frameCache_.texture);
            Copy(worldCache_, local);
            // The widgets were gathered for viewport_. They are moved to the texture's origin for
            // this drawing and moved back, since the areas below draw them again on the screen.
            ui_.MoveViewport(local);
            ui_.DrawGathered();
            ui_.MoveViewport(viewport_);
            SDL_SetRenderTarget(renderer_, previous);
            frameCache_.fresh = true;
        }
        if (repaint) {
            // These are the previous frame's areas. If a stack moved from A to B, this wipes it
            // from A, and B is drawn afresh below. shownAreas_ may be replaced only after this
            // loop.
            for (const SDL_Rect& area : shownAreas_) CopyPart(frameCache_.texture, area);
        } else {
            ClearLetterbox();
            Copy(withUi ? frameCache_ : worldCache_, viewport_);
        }
        holdsFrame = withUi;
        shownAreas_.assign(plan.areas.begin(), plan.areas.end());
        if (camera && !plan.areas.empty()) {
            // PaintWorld adds to these two counters for each area, so they start from zero here.
            worldStats_.meshes = worldStats_.hiddenFaces = 0;
            stats_.freshAreas = static_cast<int>(plan.areas.size());
            for (const SDL_Rect& area : plan.areas) {
                // Triangles still queued must be drawn before the clip changes, or they would be
                // cut to this area.
                batch_.Flush(renderer_);
                SDL_RenderSetClipRect(renderer_, &area);
                // The backdrop replaces the old pixels, since its texture does not blend. The
                // world and the kept widgets are then drawn over it in the same order as in a full
                // frame.
                CopyPart(backdropTexture_, area);
                PaintWorld(*camera, viewport_, nullptr, &area);
                if (withUi) {
                    ui_.LimitTo(&area);
                    ui_.DrawGathered();
                    // The limit points at the loop's rectangle and must not stay set for later
                    // drawing.
                    ui_.LimitTo(nullptr);
                }
            }
            batch_.Flush(renderer_);
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        if (!withUi) ui_.DrawGathered();
    }
    stats_.widgets = ui_.drawnLastFrame();
    stats_.meshes = worldStats_.meshes;
    stats_.hiddenFaces = worldStats_.hiddenFaces;
    stats_.vertices = worldStats_.vertices;
    stats_.particles = worldStats_.particles;

    // The pulse is drawn over whatever the frame shows.
    if (haptics_ && DrawPulse(haptics_->Strength(SDL_GetTicks64()))) holdsFrame = false;
    // Lets the next frame repaint only areas. It is false after a pulse, whose glow would
    // otherwise remain on the screen.
    screenHoldsFrame_ = holdsFrame;
    batch_.Flush(renderer_);
    // PaintWorld has already taken its triangles out of the batch's count, so they are added back
    // for the total.
    stats_.triangles = batch_.TakeFlushedTriangles() + stats_.worldTriangles;
    if (text_) text_->EndFrame();
}

// Draws one of three things: the parts inside area, the resting part into a picture when resting
// is set, or everything gathered. Particles are left out of areas. It flushes before and after, so
// the world keeps its place between backdrop and widgets.
void DesktopRenderer::PaintWorld(const engine::Camera& camera, const SDL_Rect& viewport,
                                 const SDL_Rect* resting, const SDL_Rect* area) {
    batch_.Flush(renderer_);
    stats_.worldTriangles += batch_.TakeFlushedTriangles();
    if (area) {
        world_.DrawArea(camera, viewport, *area, batch_);
        worldStats_.meshes += world_.drawnLastFrame();
        worldStats_.hiddenFaces += world_.hiddenLastFrame();
    } else {
        if (resting)
            world_.DrawResting(camera, *resting, batch_);
        else
            world_.DrawGathered(camera, viewport, batch_);
        worldStats_.particles = particles_.DrawWorld(camera, viewport, batch_);
        worldStats_.meshes = world_.drawnLastFrame();
        worldStats_.hiddenFaces = world_.hiddenLastFrame();
    }
    worldStats_.vertices = batch_.vertexCount();
    batch_.Flush(renderer_);
    stats_.worldTriangles += batch_.TakeFlushedTriangles();
}

// Counts only particles that would show: not in UI space, active, with some alive, and on a layer
// the camera sees.
bool DesktopRenderer::WorldParticlesLive(const engine::Camera& camera) {
    for (const engine::ParticleSystem* system : engine::ParticleSystem::All())
        if (!system->uiSpace() && system->particleCount() > 0 && system->isActiveAndEnabled() &&
            camera.Sees(system->gameObject().layer()))
            return true;
    return false;
}

// Keeps a texture of the viewport's size and replaces it after a resize. On false the picture is
// empty and the caller must draw without it.
bool DesktopRenderer::Prepare(CachedPicture& picture) {
    if (picture.texture && picture.w == viewport_.w && picture.h == viewport_.h) return true;
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    // Clears the destroyed texture's pointer before the early returns, so it is not used or
    // destroyed again.
    picture = {};
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    picture.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, viewport_.w, viewport_.h);
    if (!picture.texture) return false;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeNearest);
    picture.w = viewport_.w;
    picture.h = viewport_.h;
    return true;
}

void DesktopRenderer::Copy(const CachedPicture& picture, const SDL_Rect& target) {
    // Whatever was queued earlier must land beneath the picture, as SDL_RenderCopy does not go
    // through the batch.
    batch_.Flush(renderer_);
    SDL_RenderCopy(renderer_, picture.texture, nullptr, &target);
}

void DesktopRenderer::CopyPart(SDL_Texture* picture, const SDL_Rect& area) {
    batch_.Flush(renderer_);
    // The area is in screen pixels, the picture starts at the viewport's corner. With the viewport
    // at (100, 0), an area at (150, 40) is read from (50, 40).
    const SDL_Rect from{area.x - viewport_.x, area.y - viewport_.y, area.w, area.h};
    SDL_RenderCopy(renderer_, picture, &from, &area);
}

void DesktopRenderer::ClearLetterbox() {
    if (SDL_RectEquals(&window_, &viewport_)) return;
    SetDrawColor(renderer_, backdrop.letterbox);
    // Clears the whole target, so it must come before anything else of the frame.
    SDL_RenderClear(renderer_);
}

void DesktopRenderer::DrawBackdropAt(const SDL_Rect& target) {
    batch_.Flush(renderer_);
    if (backdropTexture_) {
        SDL_RenderCopy(renderer_, backdropTexture_, nullptr, &target);
        return;
    }
    // Paints at viewport_ rather than target, the same place when the frame is drawn directly.
    PaintBackdrop();
}

// Returns true when the backdrop was repainted or has no texture, false only when the kept one
// still fits in size and colours.
bool DesktopRenderer::RefreshBackdropTexture() {
    const bool same = backdropTexture_ && backdropW_ == viewport_.w && backdropH_ == viewport_.h &&
                      backdropDrawn_.top == backdrop.top &&
                      backdropDrawn_.bottom == backdrop.bottom &&
                      backdropDrawn_.glow == backdrop.glow;
    if (same) return false;
    if (backdropTexture_) SDL_DestroyTexture(backdropTexture_);
    backdropTexture_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_)) return true;
    backdropTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, viewport_.w, viewport_.h);
    if (!backdropTexture_) return true;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, backdropTexture_);
    const SDL_Rect saved = viewport_;
    // PaintBackdrop places everything by viewport_, so it is moved to the texture's origin for the
    // painting. The flush has to come before the target is switched back.
    viewport_ = {0, 0, saved.w, saved.h};
    PaintBackdrop();
    batch_.Flush(renderer_);
    viewport_ = saved;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(backdropTexture_, SDL_BLENDMODE_NONE);
    backdropDrawn_ = backdrop;
    backdropW_ = viewport_.w;
    backdropH_ = viewport_.h;
    return true;
}

void DesktopRenderer::PaintBackdrop() {
    const auto x0 = static_cast<float>(viewport_.x), y0 = static_cast<float>(viewport_.y);
    const auto x1 = x0 + static_cast<float>(viewport_.w), y1 = y0 + static_cast<float>(viewport_.h);
    // The colours at the corners blend into a vertical gradient from top to bottom.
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

// Returns whether anything was drawn, so the caller knows the screen no longer holds the plain
// frame.
bool DesktopRenderer::DrawPulse(float strength) {
    if (strength <= 0.01f) return false;
    // A warm glow creeping in from the window's edges, like a phone buzzing in the hand.
    const float w = static_cast<float>(window_.w), h = static_cast<float>(window_.h);
    // At strength 0.5 the glow reaches 6 + 9 = 15 pixels inwards, with an alpha of 0.425 at the
    // edge.
    const float depth = 6.f + 18.f * strength;
    const Color edge{1.f, 0.78f, 0.25f, 0.85f * strength};
    const Color clear = edge.WithAlpha(0);
    // The first two points lie on the window's edge in full colour, the last two further in and
    // transparent. Given in order round the band, they split into two triangles along a-c.
    auto band = [&](float ax, float ay, float bx, float by, float cx, float cy, float dx,
                    float dy) {
        const int a = batch_.Vertex(ax, ay, edge), b = batch_.Vertex(bx, by, edge);
        const int c = batch_.Vertex(cx, cy, clear), d = batch_.Vertex(dx, dy, clear);
        batch_.Triangle(a, b, c);
        batch_.Triangle(a, c, d);
    };
    // The inner corners are set in by depth both ways, so neighbouring bands meet on a diagonal
    // and do not overlap into brighter corners.
    band(0, 0, w, 0, w - depth, depth, depth, depth);
    band(w, h, 0, h, depth, h - depth, w - depth, h - depth);
    band(0, h, 0, 0, depth, depth, depth, h - depth);
    band(w, 0, w, h, w - depth, h - depth, w - depth, depth);
    return true;
}

}  // namespace desktop
