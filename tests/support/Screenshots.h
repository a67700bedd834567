/// @file Screenshots.h
/// A screenshot read back as 8-bit RGBA pixels, for the window tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

namespace testsupport {

using RgbaSurface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The picture at `path` as RGBA32 (four bytes a pixel, red first), or an
/// empty pointer when it cannot be read.
inline RgbaSurface LoadRgba(const std::filesystem::path& path) {
    RgbaSurface out(nullptr, &SDL_FreeSurface);
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
        out.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(raw);
    }
    return out;
}

/// The four bytes of the pixel in column `x`, row `y` (origin top left) of a
/// surface LoadRgba gave.
inline const Uint8* RgbaPixel(const SDL_Surface& surface, int x, int y) {
    return static_cast<const Uint8*>(surface.pixels) + y * surface.pitch + x * 4;
}

}  // namespace testsupport
