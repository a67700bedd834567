/// @file MeshRenderer.h
/// What a world object looks like: a named mesh drawn with a named material.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"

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
// Any other mesh name is looked up in the MeshLibrary (procedural meshes).

class MeshRenderer : public Component {
public:
    std::string mesh = meshes::kHexPrism;
    std::string material;
    /// Multiplies the material's alpha (fades, flights).
    float alpha = 1.f;
    /// Switch the visual off without touching the object.
    bool visible = true;
    /// A flat symbol printed on the top face of a hex prism, so a colour
    /// also reads by its shape: 0 circle, 1 triangle, 2 square, 3 diamond,
    /// 4 star, 5 cross; −1 (or any other value) prints none.
    int topSymbol = -1;

    /// Materials of the mesh's parts, slot i for part i; a part without a
    /// slot here is drawn with `material`.
    std::vector<std::string> materials;

    /// The colour to draw with: the material's colour times alpha, or
    /// magenta when the material is unknown, so a missing one is obvious.
    Color ResolvedColor() const;

    /// This renderer's own copy of `material`, made on first use; properties
    /// set on it change this renderer only. Naming another material drops it.
    Material& MaterialInstance();
    /// What is drawn for `material`: the instance while it matches the
    /// name, else the shared material (null when unknown).
    const Material* ResolvedMaterial() const;
    /// What is drawn for part `slot`.
    const Material* SlotMaterial(std::size_t slot) const;

private:
    mutable std::optional<Material> instance_;
};

}  // namespace engine
