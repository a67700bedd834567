/// @file Screenshot.cpp
#include "platform/desktop/Screenshot.h"

#include <SDL_image.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/OutputFile.h"

namespace desktop {

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        engine::Log::Error("Screenshot: no picture to save (" + std::string(SDL_GetError()) + ")");
        return false;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
    if (!surface || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         surface->pixels, surface->pitch) != 0) {
        engine::Log::Error("Screenshot: cannot read the window (" + std::string(SDL_GetError()) +
                           ")");
        return false;
    }
    // Encoded in memory first, so the file is written (and every write checked) in one go.
    std::vector<unsigned char> png(static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 65536);
    std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> memory(
        SDL_RWFromMem(png.data(), static_cast<int>(png.size())), &SDL_RWclose);
    if (!memory || IMG_SavePNG_RW(surface.get(), memory.get(), 0) != 0) {
        engine::Log::Error("Screenshot: cannot encode " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    const Sint64 size = SDL_RWtell(memory.get());
    const std::string error = engine::WriteOutputFile(
        path, std::string_view(reinterpret_cast<const char*>(png.data()),
                               static_cast<size_t>(std::max<Sint64>(size, 0))));
    if (!error.empty()) {
        engine::Log::Error("Screenshot: " + error);
        return false;
    }
    engine::Log::Info("Screenshot saved: " + path);
    return true;
}

std::string DefaultScreenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "tilecairn-%Y%m%d-%H%M%S.png", &local);
    return name;
}

}  // namespace desktop
