/// @file DesktopApp.h
/// The desktop window runner: opens a portrait window, feeds mouse, touch,
/// keys and input scripts to the engine, steps it on the wall clock or the
/// fixed frame time, draws, plays sound, takes screenshots, and quits
/// cleanly when the window closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace desktop {

/// A PNG to save once `after` seconds of game time have passed.
struct TimedScreenshot {
    std::string file;
    double after = 0;
};

struct WindowOptions {
    std::string title = "Tilecairn";
    /// Window size in points; the game keeps its 9:16 shape inside it. The
    /// window opens smaller where the screen is too small for it.
    int width = 540;
    int height = 960;
    /// Where the size the player chose by resizing is kept, to open at it
    /// next time; empty: nowhere.
    std::string sizeFile;
    /// Step the engine's fixed frame time every frame instead of the wall
    /// clock, so a seeded run with an input script replays identically.
    bool fixedStep = false;
    /// With fixedStep: do not wait for the target frame rate (tests, benchmarks).
    bool unpaced = false;
    bool vsync = true;
    /// Try to open the sound device; without one the recording backend stays.
    bool audio = true;
    /// Loop the background tune from the start.
    bool music = false;
    /// SDL render driver ("software", "opengl", ...); empty takes the first
    /// of RenderDriverPreference that opens.
    std::string renderDriver;
    /// Replayed from the first frame, timed in game time.
    std::string inputScript;
    /// Saved in order; the window closes after the last one unless
    /// closeAfterScreenshots is off (the bot plays on to its last level).
    /// One the run ends before is a failure.
    std::vector<TimedScreenshot> screenshots;
    bool closeAfterScreenshots = true;
    /// When set, the sound report (see MixerAudio::HeardReport) is written
    /// here as the window closes.
    std::string soundReport;
    /// Game seconds after which the window closes by itself; negative = never.
    double quitAfter = -1;
    /// Called after every frame the engine ran (the bot watching it and
    /// queueing its next input); the window closes when it answers false.
    std::function<bool()> afterFrame;
};

/// Logged once as a window opens, followed by the renderer it draws with
/// ("opengl (llvmpipe ...)", "software").
inline constexpr const char* kRendererLogPrefix = "Window: renderer ";

/// Exit codes of RunWindow.
inline constexpr int kWindowOk = 0;
inline constexpr int kWindowFailed = 1;     ///< no window, renderer or a screenshot failed
inline constexpr int kWindowBadScript = 2;  ///< the input script could not be read

/// Opens the window and runs `engine` until the window is closed, the game
/// quits, or the last screenshot is saved. Installs its renderer, sound and
/// vibration backends for the duration and removes them before returning.
int RunWindow(engine::Engine& engine, const WindowOptions& options);

/// The largest rectangle of the game's 9:16 shape centred in a drawable of
/// `width` x `height` pixels (the rest is letterbox).
struct ViewportRect {
    int x = 0, y = 0, w = 1, h = 1;
};
ViewportRect LetterboxViewport(int width, int height);

}  // namespace desktop
