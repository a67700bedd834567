/// @file MeshRenderer.h
/// What a world object looks like: a named mesh drawn with a named material.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

/// Meshes the renderer knows. Sizes are for a unit scale; the object's
/// transform scales them.
namespace meshes {
/// Hexagonal prism, pointy side along +x, circumradius 0.5, height 1, base at y = 0.
inline constexpr const char* kHexPrism = "HexPrism";
/// Unit cube centred on the origin.
inline constexpr const char* kBox = "Box";
/// Flat unit square on the xz plane.
inline constexpr const char* kQuad = "Quad";
}  // namespace meshes

/// A material is a named colour set: base colour, plus the alpha it is drawn
/// with (a transparent preview look is just a material with alpha below 1).
struct Material {
    std::string name;
    Color color;
};

/// Scene data registers the game's materials by name; renderers look them up.
class MaterialLibrary {
public:
    static void Register(const Material& material);
    static std::optional<Material> Find(const std::string& name);
    static void Clear();
    static const std::map<std::string, Material>& All();
};

class MeshRenderer : public Component {
public:
    std::string mesh = meshes::kHexPrism;
    std::string material;
    /// Multiplies the material's alpha (fades, flights).
    float alpha = 1.f;
    /// Switch the visual off without touching the object.
    bool visible = true;

    /// The colour to draw with: the material's colour times alpha, or
    /// magenta when the material is unknown, so a missing one is obvious.
    Color ResolvedColor() const;
};

}  // namespace engine
