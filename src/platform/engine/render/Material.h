/// @file Material.h
/// Materials: a named look with a base colour and named shader properties
/// (floats, colours, texture names) that game code sets by name, and the
/// library scene data registers them in.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/core/Math.h"

namespace engine {

/// The property names our renderers honour.
namespace shaderprops {
/// Share of the reveal range shown, 0..1 (bottom-to-top reveal).
inline constexpr const char* kFillAmount = "_FillAmount";
/// Mesh-local heights where the reveal starts (fill 0) and ends (fill 1).
inline constexpr const char* kRangeDown = "_RangeDown";
inline constexpr const char* kRangeUp = "_RangeUp";
/// Name of the texture the reveal shows; our low-poly meshes carry their
/// colours in their parts, so it is kept for the game to read back.
inline constexpr const char* kTexture2D = "_Texture2D";
/// 0 draws the real colours, 1 draws the object black (locked scenery).
inline constexpr const char* kBlackOut = "_BlackOut";
/// How strongly the part above the reveal line shows as a pale ghost.
inline constexpr const char* kGhostAlpha = "_GhostAlpha";
/// A background image blends these three colours from top to bottom.
inline constexpr const char* kTopColor = "_TopColor";
inline constexpr const char* kMidColor = "_MidColor";
inline constexpr const char* kBottomColor = "_BottomColor";
}  // namespace shaderprops

/// A look: base colour (its alpha is the alpha drawn with; a transparent
/// preview is a material with alpha below 1) plus named properties.
struct Material {
    std::string name;
    Color color;
    std::map<std::string, float> floats = {};
    std::map<std::string, Color> colors = {};
    std::map<std::string, std::string> textures = {};

    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    void SetColor(const std::string& property, const Color& value) { colors[property] = value; }
    void SetTexture(const std::string& property, std::string texture) {
        textures[property] = std::move(texture);
    }
    bool HasFloat(const std::string& property) const { return floats.count(property) != 0; }
    bool HasColor(const std::string& property) const { return colors.count(property) != 0; }
    /// The property's value, or `fallback` when the material has none.
    float GetFloat(const std::string& property, float fallback = 0) const;
    Color GetColor(const std::string& property, const Color& fallback = Color::white()) const;
    std::string GetTexture(const std::string& property) const;
};

/// Scene data registers the game's materials by name; renderers look them up.
class MaterialLibrary {
public:
    static void Register(const Material& material);
    static std::optional<Material> Find(const std::string& name);
    /// The registered material itself (null when unknown): no copy, for renderers.
    static const Material* Get(const std::string& name);
    static void Clear();
    static const std::map<std::string, Material>& All();
};

/// A renderer's or image's material: the shared one named by `name`, until
/// game code asks for its own instance, which then carries the properties
/// set on it and leaves the shared one (and every other user) alone.
class MaterialSlot {
public:
    std::string name;

    /// The instance of this user, copied from the shared material on first
    /// use (an unknown name gives a white material of that name).
    Material& Instance();
    bool hasInstance() const { return instance_.has_value(); }
    /// Drops the instance, so the shared material shows again.
    void ResetInstance() { instance_.reset(); }
    /// What is drawn: the instance, else the shared material, else null.
    const Material* Resolved() const;

private:
    std::optional<Material> instance_;
};

}  // namespace engine
