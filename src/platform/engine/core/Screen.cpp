/// @file Screen.cpp
#include "platform/engine/core/Screen.h"

#include <string>

#include "platform/engine/core/Log.h"

namespace engine {
// Changes the shared size only as a valid pair, checking both values before either is stored, and
// works out the orientation from that size on each call.
void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: refused size " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
}

ScreenOrientation Screen::orientation() {
    // A square screen counts as Portrait.
    return width_ > height_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

}  // namespace engine
