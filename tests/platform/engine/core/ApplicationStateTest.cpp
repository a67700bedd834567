/// @file ApplicationStateTest.cpp
/// Focus, pause and quit reach components; while the application is paused
/// scene objects get no frames and game time stands still, real time goes on
/// and real-time calls due meanwhile run on the first frame back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"

namespace {

// Drives an engine through focus, pause and quit and reads the outcome from components that log or
// count their hooks. One component type gets no updates while paused, the other asks for them, and
// comparing the two separates a stopped scene from a stopped engine. The last test reaches the
// same hooks through a parsed input script, which also switches the network.
struct Recorder : engine::Component {
    std::vector<std::string> seen;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

struct Overlay : engine::Component {
    int updates = 0;
    void Update() override { ++updates; }
    // Opts in to frames during a pause; Recorder lacks this override and so stands still.
    bool UpdatesWhileApplicationPaused() const override { return true; }
};

TEST(ApplicationState, HooksReachEveryLiveComponent) {
    engine::Log::SetConsole(false);
    engine::Engine e;
    auto* a = engine::GameObject::Create("A")->AddComponent<Recorder>();
    auto* off = engine::GameObject::Create("Off")->AddComponent<Recorder>();
    // Switched off after it was added, so it is awake but inactive when the events are sent.
    off->gameObject().SetActive(false);
    e.SendApplicationFocus(false);
    e.SetApplicationPaused(true);
    e.SetApplicationPaused(false);
    e.SendApplicationFocus(true);
    e.SendApplicationQuit();
    // The second quit must add nothing: the list below holds a single "quit".
    e.SendApplicationQuit();
    EXPECT_EQ(a->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
    EXPECT_TRUE(off->seen.empty());
}

TEST(ApplicationState, PausedFramesStopGameTimeAndSceneObjectsButNotRealTime) {
    engine::Log::SetConsole(false);
    engine::Engine e;
    auto* scene = engine::GameObject::Create("Scene")->AddComponent<Recorder>();
    auto* overlay = engine::GameObject::Create("Overlay")->AddComponent<Overlay>();
    int realtimeCalls = 0, gameCalls = 0;
    // Both calls are due after one second but on different clocks, so the two-second pause makes
    // only the real-time one due.
    scene->Invoke([&] { ++realtimeCalls; }, 1.0, engine::TimeMode::Realtime);
    scene->Invoke([&] { ++gameCalls; }, 1.0, engine::TimeMode::Game);
    e.StepFrames(6);
    const int before = scene->updates;
    const double gameTime = e.time().time;
    e.SetApplicationPaused(true);
    e.Advance(2);
    EXPECT_EQ(scene->updates, before);
    EXPECT_EQ(e.time().time, gameTime);
    // Shows that frames kept running in the pause, so the scene's unchanged count is not just a
    // lack of frames.
    EXPECT_GT(overlay->updates, 100);
    EXPECT_EQ(realtimeCalls, 0) << "due meanwhile, but not run while paused";
    // Script time includes the two paused seconds, although game time does not.
    EXPECT_NEAR(e.time().scriptTime(), gameTime + 2, 1e-6);
    e.SetApplicationPaused(false);
    e.StepFrames(1);
    EXPECT_EQ(realtimeCalls, 1) << "runs on the first frame back";
    EXPECT_EQ(gameCalls, 0) << "game time did not pass";
    EXPECT_EQ(scene->updates, before + 1);
}

TEST(ApplicationState, ScriptsSwitchFocusAndTheNetwork) {
    engine::Log::SetConsole(false);
    auto parsed = engine::ParseInputScript("0.1 focus off\n0.2 focus on\n0.3 network off\n");
    ASSERT_TRUE(parsed.ok());
    // An argument that is neither on nor off must fail the parse, as must the missing one below.
    EXPECT_FALSE(engine::ParseInputScript("0.1 focus maybe\n").ok());
    EXPECT_FALSE(engine::ParseInputScript("0.1 network\n").ok());
    engine::Engine e;
    auto* r = engine::GameObject::Create("A")->AddComponent<Recorder>();
    std::vector<bool> network;
    e.input().SetNetworkHandler([&](bool on) { network.push_back(on); });
    e.input().PlayScript(*parsed.script);
    // Half a second covers all three script lines, the last of which is at 0.3.
    e.Advance(0.5);
    EXPECT_EQ(r->seen, (std::vector<std::string>{"blur", "focus"}));
    EXPECT_EQ(network, std::vector<bool>{false});
}

}  // namespace
