/// @file WindowSize.cpp
#include "platform/desktop/WindowSize.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/engine/core/Log.h"

namespace desktop {
namespace {

/// Smaller than this the board cannot be played (the window's own minimum).
constexpr int kSmallest = 180;
// Upper bound on either side for a size read from a file or remembered.
constexpr int kLargest = 16384;

bool Sensible(WindowSize size) {
    return size.width >= kSmallest && size.height >= kSmallest && size.width <= kLargest &&
           size.height <= kLargest;
}

}  // namespace

WindowSize ChooseWindowSize(WindowSize preferred, std::optional<WindowSize> remembered,
                            WindowSize usable) {
    // A remembered size outside the bounds counts as none.
    WindowSize size = remembered && Sensible(*remembered) ? *remembered : preferred;
    if (usable.width <= 0 || usable.height <= 0) return size;
    // The title bar's share comes off the height first, but never below the smallest playable
    // height.
    const double room = std::max(kSmallest, usable.height - kTitleBarRoom);
    // One factor for both sides keeps the shape, and the 1.0 prevents enlarging. For 1080x1920 on
    // a usable 1920x1008, room is 960 and the scale 0.5, giving 540x960.
    const double scale = std::min({1.0, room / size.height, double(usable.width) / size.width});
    if (scale >= 1.0) return size;
    return {std::max(1, static_cast<int>(std::floor(size.width * scale))),
            std::max(1, static_cast<int>(std::floor(size.height * scale)))};
}

std::optional<WindowSize> ReadWindowSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    WindowSize size;
    // A file that could not be opened fails the extraction too, so it needs no check of its own.
    if (!(in >> size.width >> size.height) || !Sensible(size)) return std::nullopt;
    return size;
}

bool WriteWindowSize(const std::filesystem::path& file, WindowSize size) {
    std::ofstream out(file, std::ios::trunc);
    out << size.width << " " << size.height << "\n";
    // Closing flushes the buffer, so a write that fails only then still shows in the stream state
    // tested next.
    out.close();
    if (out) return true;
    engine::Log::Warning("Window: cannot keep the window size in " + file.string());
    return false;
}

}  // namespace desktop
