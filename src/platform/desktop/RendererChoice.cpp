/// @file RendererChoice.cpp
#include "platform/desktop/RendererChoice.h"

namespace desktop {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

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
        if (index < 0) continue;
        choice.renderer = SDL_CreateRenderer(window, index, flags);
        if (!choice.renderer) continue;
        SDL_RendererInfo info;
        choice.driver = SDL_GetRendererInfo(choice.renderer, &info) == 0 ? info.name : driver;
        if (choice.driver.rfind("opengl", 0) == 0) choice.device = GlDevice();
        return choice;
    }
    return choice;
}

std::string Describe(const RendererChoice& choice) {
    return choice.device.empty() ? choice.driver : choice.driver + " (" + choice.device + ")";
}

}  // namespace desktop
