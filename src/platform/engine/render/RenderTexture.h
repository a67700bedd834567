/// @file RenderTexture.h
/// Render textures: named off-screen images that a camera draws into
/// (Camera::targetTexture) and a raw image on a canvas shows (RawImage).
#pragma once

#include <map>
#include <string>

#include "platform/engine/core/Math.h"

namespace engine {

struct RenderTexture {
    std::string name;
    int width = 256, height = 256;
    /// What the texture holds where its camera sees nothing (transparent by
    /// default, so the image behind the raw image shows through).
    Color clearColor = Color::clear();
};

/// The textures by name; renderers keep the pixels, this only says what exists.
class RenderTextures {
public:
    /// Creates or resizes the texture `texture.name`; sizes below 1 become 1.
    static void Create(RenderTexture texture);
    static const RenderTexture* Find(const std::string& name);
    static void Clear();
    static const std::map<std::string, RenderTexture>& All();
};

}  // namespace engine
