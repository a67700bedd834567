/// @file RendererChoice.h
/// Which SDL renderer a window draws with. OpenGL comes first: on a GPU it is
/// the fast path, and without one Mesa's software rasteriser still runs it
/// three times faster than SDL's own software renderer, which is the last
/// resort. The choice is made in one place so the benchmark measures what the
/// window really uses.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace desktop {

/// The renderer a window got and what runs it.
struct RendererChoice {
    SDL_Renderer* renderer = nullptr;
    /// SDL's driver name ("opengl", "software", ...).
    std::string driver;
    /// For OpenGL the GL renderer string (the GPU, or "llvmpipe ..."); empty otherwise.
    std::string device;
    /// After a present the window's back buffer still holds the frame just
    /// shown (as with a software rasteriser), so the next frame need only
    /// repaint what changed. Found by drawing and presenting two frames.
    bool keepsFrame = false;
};

/// Whether `renderer`'s back buffer keeps what was presented: it presents two
/// frames in near-black shades and reads the second one back.
bool KeepsFrameAfterPresent(SDL_Renderer* renderer);

/// Drivers to try, in order: `requested` alone when given, else OpenGL, then
/// OpenGL ES 2, then SDL's software renderer.
std::vector<std::string> RenderDriverPreference(const std::string& requested);

/// Creates a renderer for `window` with the first driver of the preference
/// that this machine offers and that opens; `renderer` is null when none
/// does. Logs nothing: the window logs its choice once (`Describe`).
RendererChoice CreateRenderer(SDL_Window* window, Uint32 flags, const std::string& requested);

/// "opengl (llvmpipe (LLVM 15.0.6, 256 bits))", "software", ...
std::string Describe(const RendererChoice& choice);

}  // namespace desktop
