/// @file Screen.h
/// The size of the screen the game draws to, in pixels, and its orientation.
#pragma once

namespace engine {

/// Which way up the device is held; the desktop has no sensor, so a window
/// wider than tall counts as held landscape with its left side down.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// Portrait 1080 x 1920 until the desktop layer reports its window size.
/// Pixels have their origin at the bottom left, y up.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width() { return width_; }
    static int height() { return height_; }
    /// Sets the size; a non-positive size is refused and logged.
    static void SetSize(int width, int height);
    static ScreenOrientation orientation();

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}  // namespace engine
