/// @file Time.h
/// Frame time, game time (scaled) and real time (unscaled).
#pragma once

#include <cstdint>

namespace engine {

/// The clock of the game loop. Game time advances by the frame time times the
/// time scale; real time by the frame time alone.
struct TimeState {
    double deltaTime = 0;          ///< game seconds of this frame
    double unscaledDeltaTime = 0;  ///< real seconds of this frame
    double time = 0;               ///< game seconds since start
    double unscaledTime = 0;       ///< real seconds since start
    double timeScale = 1;
    /// Real seconds spent with the application paused (game time stands still).
    double pausedTime = 0;
    std::uint64_t frameCount = 0;
    int targetFrameRate = 60;

    /// The clock input scripts and timed screenshots follow: game time, plus
    /// the real time spent paused, so a script can still act on what stands
    /// over a paused game (a full-screen ad) and replays the same.
    double scriptTime() const { return time + pausedTime; }
};

/// Static access to the running engine's clock, for game code.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Current time in the given mode.
    static double Now(bool realtime) { return realtime ? unscaledTime() : time(); }
};

}  // namespace engine
