/// @file TileBase.h
/// One board layout: its cells and the two of them that can be locked. The
/// layout's first child is the rotatable board body.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class GroundTile;

class TileBase : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Tiles;
    engine::Ref<GroundTile> lockTile1;
    engine::Ref<GroundTile> lockTile2;
};
