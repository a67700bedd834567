/// @file SequenceTest.cpp
/// Timed sequences and delayed calls: waits, time scale, ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"

namespace engine {
namespace {

// Drives coroutine sequences and delayed calls through an engine stepped by hand, so time moves
// only with StepFrames or Advance. A component starts the scripted coroutines, which run at once
// to their first wait and are then resumed by frames. They report through vectors, flags and
// counters passed by reference, which must outlive their last resume, and the tests read these
// between steps.
struct SequenceHost : Component {};

class SequenceTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* go = GameObject::Create("SequenceHost");
    SequenceHost* host = go->AddComponent<SequenceHost>();
};

// Records the game time at which each step of a scripted sequence resumed.
Sequence Steps(std::vector<double>& at, TimeMode mode) {
    at.push_back(Time::time());
    co_await WaitFor(0.4, mode);
    at.push_back(Time::time());
    co_await WaitFor(0.2, mode);
    at.push_back(Time::time());
}

TEST_F(SequenceTest, RunsSynchronouslyToFirstWaitThenResumesOnTheDueFrame) {
    std::vector<double> at;
    host->StartSequence(Steps(at, TimeMode::Game));
    ASSERT_EQ(at.size(), 1u);
    // 23 frames at 60 fps make 0.383 s, one frame short of the 0.4 s wait.
    engine.StepFrames(23);
    EXPECT_EQ(at.size(), 1u);
    engine.StepFrames(1);  // frame 24 = 0.4 s at 60 fps
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 0.4, 1e-9);
    engine.StepFrames(12);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[2], 0.6, 1e-9);
}

struct ScaleCase {
    TimeMode mode;
    double scale;
    // Both waits of Steps in unscaled seconds: 0.4 + 0.2 = 0.6, divided by the scale in game mode,
    // so 0.6 / 0.1 = 6.0.
    double realSecondsToFinish;
};

class SequenceTimeScaleTest : public SequenceTest,
                              public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SequenceTimeScaleTest, GameWaitsStretchWithTimeScaleRealtimeWaitsDoNot) {
    const ScaleCase c = GetParam();
    Time::SetTimeScale(static_cast<float>(c.scale));
    std::vector<double> at;
    host->StartSequence(Steps(at, c.mode));
    // Stops 0.05 s before the expected end, then passes it by 0.05 s, so the last step must fall
    // in that window: between 5.95 and 6.05 for 6.0.
    engine.Advance(c.realSecondsToFinish - 0.05);
    EXPECT_LT(at.size(), 3u);
    engine.Advance(0.1);
    EXPECT_EQ(at.size(), 3u);
    EXPECT_NEAR(engine.time().unscaledTime, c.realSecondsToFinish + 0.05, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Modes, SequenceTimeScaleTest,
                         ::testing::Values(ScaleCase{TimeMode::Game, 1.0, 0.6},
                                           ScaleCase{TimeMode::Game, 0.1, 6.0},
                                           ScaleCase{TimeMode::Realtime, 1.0, 0.6},
                                           ScaleCase{TimeMode::Realtime, 0.1, 0.6}));

Sequence Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await Wait(0.1);
    log.push_back("inner end");
}

Sequence Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    // Outer stays suspended until Inner ends, then goes on in the same frame: the test finds
    // "outer after inner" right after Advance(0.1).
    co_await Inner(log);
    log.push_back("outer after inner");
    co_await NextFrame();
    log.push_back("outer end");
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItInlineToItsEnd) {
    std::vector<std::string> log;
    SequenceHandle h = host->StartSequence(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    engine.Advance(0.1);
    EXPECT_EQ(log.back(), "outer after inner");
    EXPECT_TRUE(engine.scheduler().IsRunning(h));
    engine.StepFrames(1);
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_FALSE(engine.scheduler().IsRunning(h));
}

Sequence Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(SequenceTest, SequenceDiesWithItsObjectAndStopsWhenDeactivated) {
    int ticks = 0;
    host->StartSequence(Forever(ticks));
    engine.StepFrames(3);
    // One tick comes from the start itself and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    go->SetActive(false);
    engine.StepFrames(3);
    EXPECT_EQ(ticks, 4) << "deactivation stops sequences";
    go->SetActive(true);
    host->StartSequence(Forever(ticks));
    Destroy(go);
    engine.StepFrames(3);
    // The restart added one tick at once; the object was destroyed before a frame could add
    // another.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(engine.scheduler().RunningCount(), 0);
}

// The handle comes by reference because StartSequence returns it only after the first step has
// run; the wait before StopSequence lets the caller store it first.
Sequence StopsItself(Component& owner, SequenceHandle& self, int& after) {
    co_await NextFrame();
    owner.StopSequence(self);
    co_await NextFrame();
    ++after;
}

TEST_F(SequenceTest, SequenceCanStopItselfAndOthersCanWaitForIt) {
    int after = 0;
    SequenceHandle self;
    self = host->StartSequence(StopsItself(*host, self, after));
    bool waited = false;
    // Captures nothing: a lambda coroutine's captures live in the closure, not in the coroutine
    // frame, while its parameters are copied into the frame.
    auto waiter = [](SequenceHandle other, bool& flag) -> Sequence {
        co_await WaitForSequence(other);
        flag = true;
    };
    host->StartSequence(waiter(self, waited));
    engine.StepFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(waited);
}

Sequence Throws() {
    // Waiting first makes the throw happen inside a frame, not inside StartSequence.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(SequenceTest, ExceptionEndsTheSequenceWithALogLine) {
    LogCapture capture;
    Log::SetConsole(false);
    host->StartSequence(Throws());
    engine.StepFrames(2);
    Log::SetConsole(true);
    EXPECT_TRUE(capture.Contains("Sequence ended by an exception: boom"));
    EXPECT_EQ(engine.scheduler().RunningCount(), 0);
}

TEST_F(SequenceTest, StartOnInactiveObjectIsRefused) {
    LogCapture capture;
    Log::SetConsole(false);
    go->SetActive(false);
    int ticks = 0;
    // The refusal comes before the first step, as Forever would otherwise count one tick at once.
    EXPECT_FALSE(host->StartSequence(Forever(ticks)));
    Log::SetConsole(true);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(capture.ContainsFragment("inactive"));
}

TEST_F(SequenceTest, DelayedCallsRunInRealTimeByDefaultAndDieWithOwner) {
    Time::SetTimeScale(0.1f);
    int real = 0, game = 0, repeats = 0;
    host->Invoke([&] { ++real; }, 1.0);
    host->Invoke([&] { ++game; }, 1.0, TimeMode::Game);
    CallHandle rep = host->InvokeRepeating([&] { ++repeats; }, 0.5, 0.5);
    // One real second is 0.1 s of game time at this scale: the real call is due, the game call is
    // not, and the repeats fell at 0.5 and 1.0.
    engine.Advance(1.0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(repeats, 2);
    host->CancelInvoke(rep);
    engine.Advance(9.0);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(repeats, 2);

    host->Invoke([&] { ++real; }, 0.5);
    Destroy(go);
    engine.Advance(1.0);
    EXPECT_EQ(real, 1) << "a call dies with the component that owns it";
}

TEST_F(SequenceTest, SameScenarioGivesTheSameFramesEveryRun) {
    auto run = [] {
        Engine e;
        auto* h = GameObject::Create("H")->AddComponent<SequenceHost>();
        std::vector<double> at;
        h->StartSequence(Steps(at, TimeMode::Game));
        e.Advance(3.5);
        return std::make_pair(at, e.time().frameCount);
    };
    // Compared without a tolerance: the resume times must agree to the last bit, and the frame
    // counts too.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
