/// @file IslandDesigns.h
/// The designed islands: their names, palettes, scenery and buildable
/// objects with the units each needs. A won level pays its goal (100 at
/// level 1, 10 more each level), so an object takes a few levels and an
/// island a few dozen.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Mesh.h"

namespace scenes {

struct IslandObjectDesign {
    std::string name;
    float required;
    /// Where it stands on the island's top (local x, z) and how it is turned.
    engine::Vector2 at;
    float yaw;
    engine::Mesh (*model)();
};

struct IslandDesign {
    std::string name;
    /// Background top, middle and bottom colours.
    engine::Color top, middle, bottom;
    engine::Color grass;
    std::vector<IslandObjectDesign> objects;
};

const std::vector<IslandDesign>& IslandDesigns();

}  // namespace scenes
