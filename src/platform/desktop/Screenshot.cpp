/// @file Screenshot.cpp
#include "platform/desktop/Screenshot.h"

#include <SDL_image.h>

#include <ctime>
#include <memory>

#include "platform/engine/core/Log.h"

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
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        engine::Log::Error("Screenshot: cannot write " + path + " (" + IMG_GetError() + ")");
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
