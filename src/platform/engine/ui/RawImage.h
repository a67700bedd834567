/// @file RawImage.h
/// A canvas widget that shows a texture by name: a render texture that a
/// camera draws into (a 3D scene inside the UI).
#pragma once

#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {

/// Stretched over its rectangle and tinted by its colour; an unknown or
/// not yet drawn texture shows nothing.
class RawImage : public Graphic {
public:
    std::string texture;
};

}  // namespace engine
