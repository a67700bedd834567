/// @file GameMaterials.cpp
#include "scenes/GameMaterials.h"

#include <string>

#include "platform/engine/media/MeshRenderer.h"

namespace scenes {

void RegisterGameMaterials() {
    using engine::MaterialLibrary;
    // Registers each colour twice, opaque under its tile name and at kPreviewAlpha under its
    // preview name. TileTemplate finds both names by colour id, so the three arrays must keep the
    // same order.
    for (int c = 0; c < kTileColorCount; ++c) {
        const engine::Color colour = kTileColors[static_cast<size_t>(c)];
        MaterialLibrary::Register({std::string(kTileNames[static_cast<size_t>(c)]), colour});
        MaterialLibrary::Register({std::string(kTilePreviewNames[static_cast<size_t>(c)]),
                                   colour.WithAlpha(kPreviewAlpha)});
    }
    MaterialLibrary::Register({std::string(kGround), {0.36f, 0.42f, 0.55f, 1}});
    MaterialLibrary::Register({std::string(kGroundSelected), {0.62f, 0.86f, 1.0f, 1}});
}

}  // namespace scenes
