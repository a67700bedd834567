/// @file MeshRenderer.cpp
#include "platform/engine/media/MeshRenderer.h"

namespace engine {

// Resolves material names at draw time, preferring this renderer's own copy over the shared
// library entry. Names are compared on each query, so assigning `material` needs no notification.
Color MeshRenderer::ResolvedColor() const {
    const Material* m = ResolvedMaterial();
    Color c = m ? m->color : Color{1, 0, 1, 1};
    c.a *= alpha;
    return c;
}

Material& MeshRenderer::MaterialInstance() {
    if (!instance_ || instance_->name != material) {
        const Material* shared = MaterialLibrary::Get(material);
        // An unknown name yields a white material carrying that name, so later lookups match it
        // and the magenta fallback stops.
        instance_ = shared ? *shared : Material{material, Color::white()};
    }
    return *instance_;
}

const Material* MeshRenderer::ResolvedMaterial() const {
    if (instance_) {
        if (instance_->name == material) return &*instance_;
        instance_.reset();  // another material was named: the instance is gone for good
    }
    return MaterialLibrary::Get(material);
}

const Material* MeshRenderer::SlotMaterial(std::size_t slot) const {
    // A named slot bypasses the instance, even when it names the same material.
    if (slot < materials.size() && !materials[slot].empty())
        return MaterialLibrary::Get(materials[slot]);
    return ResolvedMaterial();
}

}  // namespace engine
