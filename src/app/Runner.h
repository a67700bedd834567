/// @file Runner.h
/// Runs the game for the given options: window, headless run or a tool.
#pragma once

#include "app/Options.h"

namespace app {

/// True when a window can be opened (an X11 or Wayland display is set).
bool HasDisplay();

/// Exit status of a start refused because another game uses the data folder.
inline constexpr int kExitAlreadyRunning = 3;
/// Exit status of a run that ended with progress the store could not save.
inline constexpr int kExitUnsavedProgress = 4;

/// Runs the game; returns the process exit status.
int Run(const Options& options);

}  // namespace app
