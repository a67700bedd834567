/// @file MeshRenderer.cpp
#include "platform/engine/media/MeshRenderer.h"

namespace engine {
namespace {
std::map<std::string, Material>& Library() {
    static std::map<std::string, Material> library;
    return library;
}
}  // namespace

void MaterialLibrary::Register(const Material& material) {
    Library()[material.name] = material;
}

std::optional<Material> MaterialLibrary::Find(const std::string& name) {
    auto it = Library().find(name);
    if (it == Library().end()) return std::nullopt;
    return it->second;
}

void MaterialLibrary::Clear() {
    Library().clear();
}

const std::map<std::string, Material>& MaterialLibrary::All() {
    return Library();
}

Color MeshRenderer::ResolvedColor() const {
    auto m = MaterialLibrary::Find(material);
    Color c = m ? m->color : Color{1, 0, 1, 1};
    c.a *= alpha;
    return c;
}

}  // namespace engine
