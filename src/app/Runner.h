/// @file Runner.h
/// Runs the game for the given options: window, headless run or a tool.
#pragma once

#include "app/Options.h"

namespace app {

/// True when a window can be opened (an X11 or Wayland display is set).
bool HasDisplay();

/// Runs the game; returns the process exit status.
int Run(const Options& options);

}  // namespace app
