/// @file RenderTargets.cpp
#include "platform/desktop/RenderTargets.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/render/RenderTexture.h"

namespace desktop {

// SDL frees a renderer's textures along with it, so the renderer must still exist when this runs.
RenderTargets::~RenderTargets() {
    for (auto& [name, target] : targets_)
        if (target.texture) SDL_DestroyTexture(target.texture);
}

// The pointer stays valid only until `Ensure` resizes that texture or `DropOrphans` releases it,
// so look it up again rather than keep it.
SDL_Texture* RenderTargets::Find(const std::string& name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : it->second.texture;
}

SDL_Texture* RenderTargets::Ensure(const std::string& name, int width, int height) {
    // Adds an empty entry for a new name. If creation fails the null texture stays in the entry,
    // and the next call tries again.
    Target& t = targets_[name];
    if (t.texture && t.width == width && t.height == height) return t.texture;
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  width, height);
    t.width = width;
    t.height = height;
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t.texture;
}

void RenderTargets::DropOrphans() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        bool used = false;
        // Only the name is compared, with no test for an enabled camera, so switching one off does
        // not cost it its texture.
        for (const engine::Camera* camera : engine::Camera::All())
            used = used || camera->targetTexture == it->first;
        if (used) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = targets_.erase(it);
    }
}

int RenderTargets::Render(const engine::World& world, const Lighting& lighting,
                          GeometryBatch& batch) {
    DropOrphans();
    int drawn = 0;
    SDL_Texture* previous = nullptr;
    for (const engine::Camera* camera : engine::Camera::All()) {
        if (camera->targetTexture.empty() || !camera->isActiveAndEnabled()) continue;
        const engine::RenderTexture* spec = engine::RenderTextures::Find(camera->targetTexture);
        if (!spec) continue;
        if (!SDL_RenderTargetSupported(renderer_)) {
            if (!warned_) engine::Log::Warning("Renderer: render textures are not supported here");
            warned_ = true;
            return drawn;
        }
        SDL_Texture* texture = Ensure(spec->name, spec->width, spec->height);
        if (!texture) continue;
        // Saved before the first switch only; on later passes the current target is already one of
        // these textures.
        if (drawn == 0) previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, texture);
        SDL_RenderSetClipRect(renderer_, nullptr);
        const SDL_Color clear = ToSdlColor(spec->clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        const SDL_Rect area{0, 0, spec->width, spec->height};
        // The lighting is state of the world renderer, so it must be set before `Draw`. Particles
        // follow the meshes so that they land on top.
        world_.lighting = lighting;
        world_.Draw(world, *camera, area, batch);
        particles_.DrawWorld(*camera, area, batch);
        // The batch must go out while this camera's texture is still the target, otherwise its
        // geometry would end up in the next one.
        batch.Flush(renderer_);
        ++drawn;
    }
    if (drawn > 0) SDL_SetRenderTarget(renderer_, previous);
    return drawn;
}

}  // namespace desktop
