/// @file WindowSize.h
/// How big the window opens: the size the player last chose by resizing it,
/// or the game's portrait default shrunk to fit the screen it opens on.
#pragma once

#include <filesystem>
#include <optional>

namespace desktop {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// Points of the display's usable height kept free for the window's title bar.
inline constexpr int kTitleBarRoom = 48;

/// The size to open at on a display whose usable area is `usable`: the
/// remembered size when there is one, else `preferred`; either is scaled
/// down (keeping its shape) until it fits.
WindowSize ChooseWindowSize(WindowSize preferred, std::optional<WindowSize> remembered,
                            WindowSize usable);

/// The size kept in `file` ("WIDTH HEIGHT"); nothing when the file is
/// missing or does not hold two sensible numbers.
std::optional<WindowSize> ReadWindowSize(const std::filesystem::path& file);
/// Keeps `size` in `file`; false (and logged) when it cannot be written.
bool WriteWindowSize(const std::filesystem::path& file, WindowSize size);

}  // namespace desktop
