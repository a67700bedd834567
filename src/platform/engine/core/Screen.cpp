/// @file Screen.cpp
#include "platform/engine/core/Screen.h"

#include <string>

#include "platform/engine/core/Log.h"

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() {
    return g_width;
}

int Screen::height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: refused size " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    g_width = width;
    g_height = height;
}

ScreenOrientation Screen::orientation() {
    return g_width > g_height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

}  // namespace engine
