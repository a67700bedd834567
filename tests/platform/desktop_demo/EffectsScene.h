/// @file EffectsScene.h
/// A small scene of the desktop layer's own that shows the rendering
/// facilities at once: a low-poly monument half revealed from the bottom, a
/// low-poly tree seen by a second camera through a render texture inside a
/// UI image, sparkles rising in the world and stars bursting on the canvas.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace desktop {

/// What the effects scene holds, for tests that look for it on screen.
struct EffectsScene {
    engine::MeshRenderer* monument = nullptr;
    /// Heights (world) of the monument's base and top.
    float monumentBase = 0, monumentTop = 0;
    /// The share revealed from the bottom.
    float reveal = 0.5f;
    engine::MeshRenderer* tree = nullptr;
    /// The raw image showing the tree's render texture, in canvas units (1080 x 1920).
    engine::Rect treeImage;
    engine::Color monumentColour;  ///< the colour of the monument's column part
    engine::Color treeColour;      ///< the tree crown's part colour
    engine::Color treeSky;         ///< the render texture's clear colour
};

/// Registers the scene's meshes and materials and builds it in the running engine.
EffectsScene BuildEffectsScene();

}  // namespace desktop
