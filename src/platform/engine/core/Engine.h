/// @file Engine.h
/// The game loop: owns the world, scenes, clock, scheduler, tweens, input and
/// renderer, and runs one frame at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/World.h"
#include "platform/engine/time/Scheduler.h"
#include "platform/engine/time/Time.h"

namespace engine {

class TweenManager;
class Input;
class RenderBackend;

struct EngineOptions {
    double fixedFrameTime = 1.0 / 60.0;  ///< headless step and --fixed-step
    std::uint64_t seed = 0;
};

/// Frame order (every frame):
///  1. time advances (game delta = frame delta x time scale), frame count +1
///  2. callbacks posted from other threads run (MainThreadDispatcher)
///  3. a due scene load activates
///  4. input: pointer hooks (UI first, then world objects)
///  5. Start for new components, then Update
///  6. timed sequences resume, then delayed calls run
///  7. tweens advance
///  8. LateUpdate
///  9. the renderer draws
/// 10. destroys due this frame take effect
/// A paused frame (SetApplicationPaused) runs 1, 2, 4, Start and Update of
/// the components that update while paused, 9 and 10 only.
/// Exactly one Engine is current at a time; game code reaches it through the
/// static helpers (Time, Destroy, Instantiate, ...). When the outermost
/// engine ends it resets the process-wide state (ProcessState.h).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() {
        if (!current_) NoneRunning();
        return *current_;
    }
    static Engine* TryCurrent() { return current_; }

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    const EngineOptions& options() const { return options_; }
    /// Different for every engine of the process (1, 2, ...), even when a
    /// later one takes the address of an earlier one.
    std::uint64_t runId() const { return runId_; }

    /// The renderer is not owned; null draws nothing.
    void SetRenderer(RenderBackend* renderer) { renderer_ = renderer; }
    RenderBackend* renderer() const { return renderer_; }

    /// Runs one frame of `realDelta` seconds.
    void Step(double realDelta);
    /// Runs `frames` frames of the fixed frame time.
    void StepFrames(int frames);
    /// Runs whole fixed frames covering `seconds` (rounded to the nearest
    /// frame), the same every run.
    void Advance(double seconds);

    /// Tells every live component the application gained or lost focus.
    void SendApplicationFocus(bool focus);
    /// Enters or leaves the paused state and tells every live component.
    /// While paused, scene objects get no frames and game time stands still;
    /// real time goes on, so real-time delayed calls due meanwhile run on the
    /// first frame back. Input and components that update while paused (a
    /// full-screen ad) still run. Nested pauses count.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return pauseDepth_ > 0; }
    /// Tells every live component the application is about to end (once).
    void SendApplicationQuit();

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    /// Logs that no engine runs and ends the process.
    [[noreturn]] static void NoneRunning();
    static inline Engine* current_ = nullptr;
    EngineOptions options_;
    std::uint64_t runId_ = 0;
    TimeState time_;
    Scheduler scheduler_;
    World world_;
    SceneManager scenes_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Input> input_;
    RenderBackend* renderer_ = nullptr;
    Engine* previous_ = nullptr;
    bool quitRequested_ = false;
    int pauseDepth_ = 0;
    bool quitSent_ = false;
};

/// Application-level conveniences.
class Application {
public:
    static void Quit();
    static int targetFrameRate() { return Time::targetFrameRate(); }
};

}  // namespace engine
