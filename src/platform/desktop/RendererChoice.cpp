/// @file RendererChoice.cpp
#include "platform/desktop/RendererChoice.h"

namespace desktop {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// SDL creates renderers by index, so the name is looked up among the drivers it offers; -1 means
// not found.
int DriverIndex(const std::string& name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

/// The GL renderer string of the context SDL just made current.
std::string GlDevice() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

}  // namespace

std::vector<std::string> RenderDriverPreference(const std::string& requested) {
    if (!requested.empty()) return {requested};
    return {"opengl", "opengles2", "software"};
}

RendererChoice CreateRenderer(SDL_Window* window, Uint32 flags, const std::string& requested) {
    RendererChoice choice;
    for (const std::string& driver : RenderDriverPreference(requested)) {
        const int index = DriverIndex(driver);
        // Must not reach SDL as it is: there -1 means "pick any driver", which would bypass the
        // order of preference.
        if (index < 0) continue;
        choice.renderer = SDL_CreateRenderer(window, index, flags);
        if (!choice.renderer) continue;
        SDL_RendererInfo info;
        // Falls back on the name asked for if SDL cannot describe the renderer it just made.
        choice.driver = SDL_GetRendererInfo(choice.renderer, &info) == 0 ? info.name : driver;
        // A prefix test, so it matches "opengles2" too. `GlDevice` asks the current context, so it
        // has to run right after the renderer is created.
        if (choice.driver.rfind("opengl", 0) == 0) choice.device = GlDevice();
        choice.keepsFrame = KeepsFrameAfterPresent(choice.renderer);
        return choice;
    }
    return choice;
}

// Overwrites and presents the window twice, so call it before real frames are shown. The caller's
// render target is put back afterwards.
bool KeepsFrameAfterPresent(SDL_Renderer* renderer) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    // Double buffers trading places would give back the first shade; a buffer
    // left undefined, neither reliably.
    for (const Uint8 blue : {1, 2}) {
        SDL_SetRenderDrawColor(renderer, 0, 0, blue, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    Uint32 pixel = 0;
    const SDL_Rect corner{0, 0, 1, 1};
    const bool read =
        SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) == 0;
    SDL_SetRenderTarget(renderer, target);
    // The mask drops alpha: 0xFF000002 becomes 2, the second frame, while 1 would be the first. A
    // failed read counts as not kept, which leads to full repaints.
    return read && (pixel & 0xFFFFFFu) == 2;
}

std::string Describe(const RendererChoice& choice) {
    return choice.device.empty() ? choice.driver : choice.driver + " (" + choice.device + ")";
}

}  // namespace desktop
