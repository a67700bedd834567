/// @file UiPicture.h
/// A picture a component swaps onto an image: the sprite to draw and its tint.
#pragma once

#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Image.h"

struct UiPicture {
    std::string sprite;
    engine::Color color = engine::Color::white();

    void ApplyTo(engine::Image& image) const {
        image.sprite = sprite;
        image.color = color;
    }
    void ApplyTo(engine::Image* image) const {
        if (image) ApplyTo(*image);
    }
    bool operator==(const UiPicture&) const = default;
};
