/// @file Screenshot.h
/// Saving what the renderer has drawn as a PNG.
#pragma once

#include <SDL.h>

#include <string>

namespace desktop {

/// Reads the renderer's current target (call after drawing, before
/// presenting) and writes it to `path` as a PNG. Logs the outcome; false
/// when the pixels cannot be read or the file cannot be written.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path);

/// "tilecairn-20250131-142501.png" for the current local time, for F12.
std::string DefaultScreenshotName();

}  // namespace desktop
