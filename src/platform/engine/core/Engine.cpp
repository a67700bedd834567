/// @file Engine.cpp
#include "platform/engine/core/Engine.h"

#include <cmath>
#include <limits>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/engine/time/Dispatcher.h"
#include "platform/engine/tween/Tween.h"

namespace engine {
namespace {
// Drives the game frame by frame on state that one engine owns. Step advances the clock, then
// passes control through posted callbacks, scene loads, input, updates, scheduler, tweens, late
// updates and drawing, and ends with pending destroys; a paused frame takes a shorter path.
// StepFrames and Advance repeat Step with the fixed frame time. The static Time functions and
// Instantiate work on the current engine and end the process when none runs.
std::uint64_t g_runs = 0;
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      scenes_(world_),
      tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<Input>(*this)),
      previous_(current_) {
    // previous_ took the old pointer in the initialiser list, so engines nest like a stack and
    // must end in reverse order of their creation.
    current_ = this;
    runId_ = ++g_runs;
    world_.SetScheduler(&scheduler_);
    Random::InitState(options_.seed);
}

Engine::~Engine() {
    // The world goes first, while current_ still points here and the scheduler and tweens still
    // exist for code its teardown reaches.
    world_.Clear();
    scheduler_.Clear();
    tweens_->Clear();
    MainThreadDispatcher::Clear();
    current_ = previous_;
    // The run is over: the next engine of this process starts as a fresh
    // launch would (a nested engine leaves the outer run's state alone).
    if (!previous_) ProcessState::ResetAll();
}

void Engine::NoneRunning() {
    Log::Error("No engine is running");
    std::abort();
}

void Engine::Step(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    if (applicationPaused()) {
        time_.unscaledDeltaTime = realDelta;
        // time_.time stays put while unscaledTime and pausedTime grow; scene loads, the scheduler
        // and tweens wait for the first unpaused frame.
        time_.deltaTime = 0;
        time_.unscaledTime += realDelta;
        time_.pausedTime += realDelta;
        ++time_.frameCount;
        MainThreadDispatcher::Drain();
        input_->ProcessFrame();
        world_.RunPausedFrame();
        if (renderer_) renderer_->RenderFrame(*this);
        world_.FlushDestroyed(time_.time);
        return;
    }
    time_.unscaledDeltaTime = realDelta;
    // With timeScale 0.5 a 0.02 s frame gives 0.01 s of game time. The scale is read once here, so
    // a change made later in the frame counts from the next one.
    time_.deltaTime = realDelta * time_.timeScale;
    time_.unscaledTime += realDelta;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    MainThreadDispatcher::Drain();
    scenes_.ProcessPending();
    input_->ProcessFrame();
    world_.RunStarts();
    world_.RunUpdates();
    scheduler_.StepSequences();
    scheduler_.StepCalls();
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    world_.RunLateUpdates();
    if (renderer_) renderer_->RenderFrame(*this);
    world_.FlushDestroyed(time_.time);
}

void Engine::StepFrames(int frames) {
    // A quit asked for during a frame lets that frame finish and stops the loop before the next;
    // later calls then run no frames.
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(options_.fixedFrameTime);
}

void Engine::Advance(double seconds) {
    // A frame count past what StepFrames takes is clamped, never wrapped to nothing.
    const double frames = seconds / options_.fixedFrameTime;
    // Written as a negation so that NaN returns too, like zero and negative counts. At 1/60 s a
    // frame, 0.5 s gives 30 frames, while 0.005 s is 0.3 of a frame and rounds to none.
    if (!(frames > 0)) return;
    constexpr int kMostFrames = std::numeric_limits<int>::max();
    StepFrames(frames >= kMostFrames ? kMostFrames : static_cast<int>(std::llround(frames)));
}

void Engine::SendApplicationFocus(bool focus) {
    world_.SendToLive([focus](Component& c) { c.OnApplicationFocus(focus); });
}

void Engine::SetApplicationPaused(bool paused) {
    const bool was = applicationPaused();
    // Calls with true, true, false, false take the depth through 1, 2, 1, 0, and only the first
    // and last reach the components. A surplus false stays at 0.
    pauseDepth_ = paused ? pauseDepth_ + 1 : (pauseDepth_ > 0 ? pauseDepth_ - 1 : 0);
    if (was == applicationPaused()) return;
    const bool now = applicationPaused();
    world_.SendToLive([now](Component& c) { c.OnApplicationPause(now); });
}

void Engine::SendApplicationQuit() {
    if (quitSent_) return;
    quitSent_ = true;
    world_.SendToLive([](Component& c) { c.OnApplicationQuit(); });
}

void Application::Quit() {
    if (Engine* e = Engine::TryCurrent()) e->Quit();
}

// Time ---------------------------------------------------------------------

float Time::deltaTime() {
    return static_cast<float>(Engine::Current().time().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Current().time().unscaledDeltaTime);
}
double Time::time() {
    return Engine::Current().time().time;
}
double Time::unscaledTime() {
    return Engine::Current().time().unscaledTime;
}
float Time::timeScale() {
    return static_cast<float>(Engine::Current().time().timeScale);
}
void Time::SetTimeScale(float scale) {
    Engine::Current().time().timeScale = scale < 0 ? 0 : scale;
}
std::uint64_t Time::frameCount() {
    return Engine::Current().time().frameCount;
}
int Time::targetFrameRate() {
    return Engine::Current().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Current().time().targetFrameRate = fps;
}

// Templates ----------------------------------------------------------------

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    World& world = Engine::Current().world();
    world.BeginBatch();
    GameObject* root = world.CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(*root);
    world.EndBatch();
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
    World& world = Engine::Current().world();
    world.BeginBatch();
    GameObject* root = world.CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(*root);
    // Set after build, so these values replace what build gave the root, and before EndBatch, so
    // Awake finds the object in place.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    world.EndBatch();
    return root;
}

// Null renderer ------------------------------------------------------------

void NullRenderBackend::RenderFrame(Engine& engine) {
    ++frames_;
    lastActiveObjects_ = engine.world().ActiveObjectCount();
}

}  // namespace engine
