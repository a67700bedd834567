/// @file RenderTargets.h
/// The pixels of the engine's render textures: each frame, every active
/// camera with a target texture draws the world it sees (meshes and 3D
/// particles) into an SDL texture, which raw images on a canvas then show.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "platform/desktop/GeometryBatch.h"
#include "platform/desktop/ParticlePainter.h"
#include "platform/desktop/WorldRenderer.h"

namespace engine {
class World;
}

namespace desktop {

class RenderTargets {
public:
    explicit RenderTargets(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    /// Draws the texture cameras; leaves the renderer's target as it found it.
    /// Returns the cameras drawn (none: nothing was touched).
    int Render(const engine::World& world, const Lighting& lighting, GeometryBatch& batch);
    /// The texture of that name as last drawn, or null.
    SDL_Texture* Find(const std::string& name) const;
    /// Textures held (one per render texture a camera still draws into).
    std::size_t size() const { return targets_.size(); }

private:
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    SDL_Texture* Ensure(const std::string& name, int width, int height);
    /// Lets go of the textures no camera draws into any more (their scene is
    /// gone); a camera switched off keeps its picture.
    void DropOrphans();

    SDL_Renderer* renderer_;
    std::map<std::string, Target> targets_;
    WorldRenderer world_;
    ParticlePainter particles_;
    bool warned_ = false;
};

}  // namespace desktop
