/// @file Material.cpp
#include "platform/engine/render/Material.h"

namespace engine {
namespace {
// Keeps the one table of shared materials by name, and gives each slot either the shared entry or
// a private copy of it.
std::map<std::string, Material>& Library() {
    static std::map<std::string, Material> library;
    return library;
}
}  // namespace

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& property, const Color& fallback) const {
    auto it = colors.find(property);
    return it == colors.end() ? fallback : it->second;
}

std::string Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? std::string() : it->second;
}

void MaterialLibrary::Register(const Material& material) {
    // Overwrites an entry of the same name in place, so pointers from Get show the new look, while
    // slots that already have an instance keep their copy.
    Library()[material.name] = material;
}

std::optional<Material> MaterialLibrary::Find(const std::string& name) {
    const Material* m = Get(name);
    if (!m) return std::nullopt;
    return *m;
}

const Material* MaterialLibrary::Get(const std::string& name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : &it->second;
}

void MaterialLibrary::Clear() {
    // Ends the life of the materials Get points to; instances are copies and live on.
    Library().clear();
}

const std::map<std::string, Material>& MaterialLibrary::All() {
    return Library();
}

Material& MaterialSlot::Instance() {
    if (!instance_) {
        const Material* shared = MaterialLibrary::Get(name);
        instance_ = shared ? *shared : Material{name, Color::white()};
    }
    return *instance_;
}

const Material* MaterialSlot::Resolved() const {
    // Unlike Instance, this creates nothing, so drawing does not detach a slot from its shared
    // material.
    if (instance_) return &*instance_;
    return MaterialLibrary::Get(name);
}

}  // namespace engine
