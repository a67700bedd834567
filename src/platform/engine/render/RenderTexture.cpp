/// @file RenderTexture.cpp
#include "platform/engine/render/RenderTexture.h"

#include <algorithm>

#include "platform/engine/core/ProcessState.h"

namespace engine {
namespace {
// Keeps the table of render textures by name, which Create fills and Find and All read. The table
// is built on first use, and that same first use registers its clearing with ProcessState.
std::map<std::string, RenderTexture>& Textures() {
    static std::map<std::string, RenderTexture> textures;
    // A new engine run starts without the last run's render textures.
    static const bool registered =
        ProcessState::Register("RenderTextures", [] { textures.clear(); });
    (void)registered;
    return textures;
}
}  // namespace

void RenderTextures::Create(RenderTexture texture) {
    texture.width = std::max(1, texture.width);
    texture.height = std::max(1, texture.height);
    // An existing entry of that name is replaced whole, its clear colour included, not just
    // resized.
    Textures()[texture.name] = std::move(texture);
}

const RenderTexture* RenderTextures::Find(const std::string& name) {
    auto it = Textures().find(name);
    return it == Textures().end() ? nullptr : &it->second;
}

void RenderTextures::Clear() {
    Textures().clear();
}

const std::map<std::string, RenderTexture>& RenderTextures::All() {
    return Textures();
}

}  // namespace engine
