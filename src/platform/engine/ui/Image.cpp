/// @file Image.cpp
#include "platform/engine/ui/Image.h"

namespace engine {

// Cuts the rectangle while keeping its lower-left corner in place: a horizontal fill of 0.25 on a
// width of 200 leaves the left 50.
Rect Image::FilledRect(const Rect& full) const {
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return {full.x, full.y, full.width * ClampedFill(), full.height};
        case FillMethod::Vertical:
            return {full.x, full.y, full.width, full.height * ClampedFill()};
        case FillMethod::None:
        case FillMethod::Radial360:
            break;
    }
    return full;
}

}  // namespace engine
