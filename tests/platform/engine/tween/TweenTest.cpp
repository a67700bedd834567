/// @file TweenTest.cpp
/// Tweens: timing, easing at the ends, loops, sequences, callbacks, deaths.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/tween/Tween.h"
#include "support/Near.h"

namespace engine {
namespace {

// Adds no behaviour of its own; it gives tests a component that can own value tweens and delayed
// calls, or run an awaiting sequence.
struct Host : Component {};

using testsupport::ExpectNear;

class TweenTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the engine exists before Create makes go, and go
    // exists before t binds to its transform. Keep these three lines in this order.
    Engine engine;
    GameObject* go = GameObject::Create("Mover");
    Transform& t = go->transform();

    // Runs whole frames until `seconds` of real time have passed since the start.
    void RunUntil(double seconds) {
        // Time runs at 60 frames per second here. Rounding matters for probes such as 0.75 - 1.0 /
        // 60: times 60 that may come out slightly below 44, and truncation would then stop a frame
        // early.
        const auto frame = static_cast<std::uint64_t>(std::llround(seconds * 60));
        // frameCount is unsigned, so the guard keeps the subtraction from wrapping round when the
        // wanted frame has already passed. Such a call does nothing, which means callers must ask
        // for times in ascending order.
        if (frame > Time::frameCount())
            engine.StepFrames(static_cast<int>(frame - Time::frameCount()));
    }
};

// --- Reaching the end ---------------------------------------------------------

struct EndCase {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique within the table.
    const char* name;
    // Puts the object under a moved, scaled and turned parent, so that mixing up local and world
    // values changes the result.
    bool underParent;
    std::function<Tween(Transform&)> start;
    // Reads back the property the tween drives, in the space in which end is given.
    std::function<Vector3(const Transform&)> read;
    Vector3 end;
    // True demands bitwise-style equality through ==, which proves that the last step writes the
    // end value itself. The rotation rows use a tolerance because they compare Euler angles read
    // back from the transform.
    bool exact;
    // googletest finds this by argument-dependent lookup and prints the row's name, not the raw
    // bytes of the struct.
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class TweenEndTest : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

// Every row lasts 0.5 s, so the test looks at frame 29, where the tween must still be short of its
// end, and at frame 30, where it must have arrived and completed once. A new row has to keep that
// duration.
TEST_P(TweenEndTest, ReachesItsEndOnTheFrameItsDurationEnds) {
    const EndCase& c = GetParam();
    Transform* mover = &t;
    if (c.underParent) {
        auto* parent = GameObject::Create("Parent");
        parent->transform().SetPosition({10, -4, 0});
        parent->transform().SetLocalScale({2, 2, 2});
        parent->transform().SetEulerAngles({0, 30, 0});
        mover = &GameObject::Create("Child", parent)->transform();
    }
    // Set before the tween starts, so that single-axis rows can show the other axes are left
    // alone: MoveY to 7 must give {1, 7, 3}.
    mover->SetLocalPosition({1, 2, 3});
    int completes = 0;
    Tween tween = c.start(*mover).OnComplete([&] { ++completes; });

    engine.StepFrames(29);
    EXPECT_TRUE(tween.IsActive());
    // Catches a tween that snaps to its end a frame early, which the checks after frame 30 could
    // not tell from a correct one.
    EXPECT_GT(Vector3::Distance(c.read(*mover), c.end), 1e-4f);
    engine.StepFrames(1);  // 30 frames = 0.5 s
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, 1);
    if (c.exact) {
        EXPECT_EQ(c.read(*mover), c.end);
    } else {
        ExpectNear(c.read(*mover), c.end, 1e-3f);
    }
}

Vector3 WorldPosition(const Transform& t) {
    return t.position();
}
Vector3 LocalPosition(const Transform& t) {
    return t.localPosition();
}
Vector3 LocalScale(const Transform& t) {
    return t.localScale();
}
Vector3 LocalEuler(const Transform& t) {
    return t.localEulerAngles();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenEndTest,
    ::testing::Values(
        EndCase{"Move",
                false,
                [](Transform& t) {
                    // InOutSine has its slowest change at the end, so the distance left on frame
                    // 29 is small. The 1e-4 threshold in the test body has to stay below it.
                    return DOMove(t, {4, -1, 2.5f}, 0.5f).SetEase(Ease::InOutSine);
                },
                WorldPosition,
                {4, -1, 2.5f},
                true},
        EndCase{"MoveYKeepsOtherAxes",
                false,
                [](Transform& t) { return DOMoveY(t, 7, 0.5f); },
                WorldPosition,
                {1, 7, 3},
                true},
        EndCase{"LocalMoveUnderParent",
                true,
                [](Transform& t) {
                    // Covers picking an ease by its name, and an ease that overshoots: OutBack
                    // passes the target before returning, yet the end must be exact.
                    return DOLocalMove(t, {-2, 0.3f, 9}, 0.5f).SetEase("OutBack");
                },
                LocalPosition,
                {-2, 0.3f, 9},
                true},
        EndCase{"LocalMoveXUnderParent",
                true,
                [](Transform& t) { return DOLocalMoveX(t, 5, 0.5f); },
                LocalPosition,
                {5, 2, 3},
                true},
        EndCase{"ScaleVector",
                false,
                [](Transform& t) {
                    // OutElastic swings around the target, so only a clean write of the end value
                    // on the last frame passes the exact comparison.
                    return DOScale(t, Vector3{2, 3, 0.5f}, 0.5f).SetEase(Ease::OutElastic);
                },
                LocalScale,
                {2, 3, 0.5f},
                true},
        EndCase{"ScaleX",
                false,
                [](Transform& t) { return DOScaleX(t, 0.8f, 0.5f); },
                LocalScale,
                {0.8f, 1, 1},
                true},
        EndCase{"Jump",
                false,
                [](Transform& t) {
                    // The arguments after the end point are hop height, number of hops and
                    // duration. After the third hop the height must add nothing to the end point.
                    return DOJump(t, {0, 0, 5}, 2, 3, 0.5f);
                },
                WorldPosition,
                {0, 0, 5},
                true},
        EndCase{"LocalPath",
                true,
                [](Transform& t) {
                    // The last waypoint is the end value; {2, 4, 3} is only passed on the way.
                    return DOLocalPath(t, {{2, 4, 3}, {4, 0, 0}}, 0.5f);
                },
                LocalPosition,
                {4, 0, 0},
                true},
        EndCase{"LocalRotateBeyond360",
                false,
                [](Transform& t) {
                    // The turn covers the full 450 degrees, but the angle reads back as 450 - 360
                    // = 90, hence the end value in this row.
                    return DOLocalRotate(t, {0, 0, 450}, 0.5f, RotateMode::FastBeyond360);
                },
                LocalEuler,
                {0, 0, 90},
                false},
        EndCase{"RotateFastWithOvershoot",
                true,
                [](Transform& t) {
                    // The parent is turned by 30 degrees about Y, so reaching a world angle of 90
                    // differs from reaching a local angle of 90. The row therefore reads
                    // eulerAngles, the world value.
                    return DORotate(t, {0, 90, 0}, 0.5f).SetEase(Ease::OutBack);
                },
                [](const Transform& t) { return t.eulerAngles(); },
                {0, 90, 0},
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Clocks ---------------------------------------------------------------------

TEST_F(TweenTest, GameTimeTweenStretchesWithTimeScaleRealtimeTweenDoesNot) {
    Transform& other = GameObject::Create("Realtime")->transform();
    // At a tenth of normal speed, a one-second game-time tween needs ten real seconds, while
    // SetUpdate(true) puts the other tween on real time and lets it finish after one.
    Time::SetTimeScale(0.1f);
    DOMoveX(t, 1, 1).SetEase(Ease::Linear);
    DOMoveX(other, 1, 1).SetEase(Ease::Linear).SetUpdate(true);

    engine.Advance(1.0);
    EXPECT_EQ(other.position().x, 1.f);
    EXPECT_NEAR(t.position().x, 0.1f, 1e-4f);
    // Real time is now 9.9 s, which is 0.99 s of game time, so the scaled tween is just short of
    // its end. The last 0.1 s brings it to exactly 1.
    engine.Advance(8.9);
    EXPECT_LT(t.position().x, 1.f);
    engine.Advance(0.1);
    EXPECT_EQ(t.position().x, 1.f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    DOMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Advance(0.25);
    EXPECT_EQ(t.position().x, 0.f);
    // Moves the object inside the delay. After 1 s in total the tween has run for 0.5 s of its 1 s
    // from the new start: 6 + (10 - 6) / 2 = 8. A start value taken at creation would give 5.
    t.SetPosition({6, 0, 0});
    engine.Advance(0.75);  // half way from 6
    EXPECT_NEAR(t.position().x, 8.f, 1e-4f);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<double, float>> probes;  ///< seconds since start, expected x
    // Delay plus all rounds: 0.25 + loops * 0.5, so three loops end at 1.75 and two at 1.25.
    double end;
    // A Yoyo tween ends where its last round leads: back at 0 after an even number of loops, at 1
    // after an odd number. Restart ends at 1.
    float endX;
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, DelayedLoopsPassThroughTheirRoundsAndEndOnTheRightValue) {
    const LoopCase& c = GetParam();
    int rounds = 0, completes = 0;
    // The delay is spent once, before the first round. If it were repeated for each round, the
    // probes and end times in the table would no longer fit.
    Tween tween = DOMoveX(t, 1, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetDelay(0.25f)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++rounds; })
                      .OnComplete([&] { ++completes; });
    // Probes must be listed in ascending order, since RunUntil cannot go back.
    for (auto [at, x] : c.probes) {
        RunUntil(at);
        EXPECT_NEAR(t.position().x, x, 1e-4f) << "at " << at;
    }
    RunUntil(c.end - 1.0 / 60);
    EXPECT_TRUE(tween.IsActive());
    RunUntil(c.end);
    EXPECT_EQ(t.position().x, c.endX);
    EXPECT_FALSE(tween.IsActive());
    // The last round counts as a step too, so OnStepComplete runs as often as there are loops, in
    // addition to the single OnComplete.
    EXPECT_EQ(rounds, c.loops);
    EXPECT_EQ(completes, 1);
    // One more second shows that the finished tween no longer writes to the object.
    RunUntil(c.end + 1);
    EXPECT_EQ(t.position().x, c.endX);
}

// The first round runs from 0.25 to 0.75 s, 30 frames. One frame before its end x is 29/30; one
// frame after, Restart has begun again and x is 1/30. In the Yoyo rows 1.0 s is half way back, and
// 1.5 s is half way up the third round.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(
        LoopCase{
            "Restart3",
            3,
            LoopType::Restart,
            {{0.25, 0.f}, {0.5, 0.5f}, {0.75 - 1.0 / 60, 29.f / 30}, {0.75 + 1.0 / 60, 1.f / 30}},
            1.75,
            1.f},
        LoopCase{"Yoyo2", 2, LoopType::Yoyo, {{0.75, 1.f}, {1.0, 0.5f}}, 1.25, 0.f},
        LoopCase{"Yoyo3", 3, LoopType::Yoyo, {{1.25, 0.f}, {1.5, 0.5f}}, 1.75, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sequences -------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysAppendJoinInsertAndCallbacksAtTheirTimes) {
    Transform& a = GameObject::Create("A")->transform();
    Transform& b = GameObject::Create("B")->transform();
    std::vector<std::string> log;
    // Builds a callback that logs its label with the current frame number. The label pointer is
    // captured by value because the parameter is gone once mark returns; the log is shared by
    // reference.
    auto mark = [&](const char* what) {
        return [&log, what] {
            log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
        };
    };
    // Before the prepend, A runs 0 to 0.5 s with B joined at 0, the callback sits at 0.5, and A2
    // runs 0.75 to 1.25 after the interval. PrependInterval shifts all of it by 0.1, the inserted
    // callback included, which gives a length of 1.35 s.
    TweenSequence seq = NewSequence(*go);
    seq.Append(DOMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete(mark("A")))
        .Join(DOScale(b, 2, 0.25f).OnComplete(mark("B")))
        .AppendCallback(mark("callback"))
        .AppendInterval(0.25f)
        .Append(DOMoveX(a, 3, 0.5f)
                    .SetEase(Ease::Linear)
                    .OnStart(mark("A2 start"))
                    .OnComplete(mark("A2")))
        .InsertCallback(0.1f, mark("inserted"))
        .PrependInterval(0.1f)
        .OnComplete(mark("sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.35f);

    // At 1.1 s A2, which starts at 0.85, is 0.25 s into its 0.5 s. It reads its start when it
    // begins, so it runs from 1 to 3 and stands at 2.
    engine.Advance(1.1);
    EXPECT_NEAR(a.position().x, 2.f, 1e-5f);  // A2 half way from where A ended
    engine.Advance(1.0);
    // Frames are seconds times 60 after the shift: inserted 0.2 s is 12, B 0.35 s is 21, A 0.6 s
    // is 36, A2 0.85 to 1.35 s is 51 to 81. Where two entries share a frame, the earlier step
    // reports first and the sequence reports last.
    const std::vector<std::string> expected = {"inserted@12", "B@21",  "A@36",       "callback@36",
                                               "A2 start@51", "A2@81", "sequence@81"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(a.position().x, 3.f);
    EXPECT_EQ(b.localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RestartingSequenceRewindsItsTweensAndRepeatsItsCallbacks) {
    int roundStarts = 0, ends = 0;
    TweenSequence seq = NewSequence(*go)
                            .AppendCallback([&] { ++roundStarts; })
                            .Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
                            .AppendCallback([&] { ++ends; })
                            .SetLoops(3);
    // Frame 31 is the first frame of round two: the tween was rewound and has moved 1/30, the
    // opening callback has run again, and the closing one has run once.
    engine.Advance(0.5 + 1.0 / 60);
    EXPECT_NEAR(t.position().x, 1.f / 30, 1e-4f);
    EXPECT_EQ(roundStarts, 2);
    EXPECT_EQ(ends, 1);
    engine.Advance(1.0);
    EXPECT_EQ(t.position().x, 1.f);
    EXPECT_EQ(roundStarts, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackToTheStartAndFiresCallbacksOnlyForwards) {
    int ends = 0;
    NewSequence(*go)
        .Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ends; })
        .SetLoops(2, LoopType::Yoyo);
    // The second round plays backwards, so x is half way back at 0.75 s and 0 at 1 s. The
    // callback's position is crossed again on the way back, yet ends stays at 1.
    engine.Advance(0.75);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
    engine.Advance(0.25);
    EXPECT_EQ(t.position().x, 0.f);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, SequenceRefusesEditsOnceStartedAndKeepsItsTweensToItself) {
    LogCapture capture;
    // The refusals below are expected, so they are kept off the console while the capture still
    // collects them. The console is switched back on before the checks.
    Log::SetConsole(false);
    Tween nested = DOMoveX(t, 1, 0.5f);
    TweenSequence seq = NewSequence(*go).Append(nested);
    TweenSequence other = NewSequence(*go).Append(nested);  // already taken
    EXPECT_FLOAT_EQ(other.Duration(), 0.f);
    // A nested tween belongs to its sequence, so this call is refused with a message and the tween
    // stays active.
    nested.Kill();
    // One frame starts the sequence; from then on Append is refused and the duration stays at 0.5
    // s.
    engine.StepFrames(1);
    seq.Append(DOScale(t, 2, 0.5f));
    Log::SetConsole(true);
    EXPECT_TRUE(nested.IsActive());
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    EXPECT_TRUE(capture.ContainsFragment("cannot be killed on its own"));
    EXPECT_TRUE(capture.ContainsFragment("Append refused"));
    engine.Advance(0.5);
    EXPECT_EQ(t.position().x, 1.f);
}

// --- Callbacks and control -----------------------------------------------------------

TEST_F(TweenTest, LifecycleCallbacksRunOnceEachInOrder) {
    std::vector<std::string> log;
    DOMoveX(t, 1, 0.25f)
        .SetDelay(0.1f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] {
            // Repeated updates collapse into one entry. Calling back() relies on OnStart having
            // logged first, because it is undefined on an empty vector.
            if (log.back() != "update") log.push_back("update");
        })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    engine.Advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "complete", "kill"}));
}

TEST_F(TweenTest, TweenMayKillItselfFromItsOwnUpdate) {
    int updates = 0, kills = 0, completes = 0;
    Tween tween = DOMoveX(t, 1, 1).SetEase(Ease::Linear);
    tween
        .OnUpdate([&] {
            // The fifth step has already been written when the callback runs, so x rests at 5/60.
            // The kill reports through OnKill, not through OnComplete.
            if (++updates == 5) tween.Kill();
        })
        .OnKill([&] { ++kills; })
        .OnComplete([&] { ++completes; });
    engine.Advance(2);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(t.position().x, 5.f / 60, 1e-5f);
}

TEST_F(TweenTest, CompletionCallbackMayKillItselfStartTheNextAndKillOthers) {
    Transform& other = GameObject::Create("Other")->transform();
    Tween bystander = DOMoveX(other, 5, 10);
    Tween next;
    Tween first = DOMoveX(t, 1, 0.25f).SetEase(Ease::Linear);
    // Runs while the engine is in the middle of advancing tweens, and changes the set of live
    // tweens three ways: killing the one that is completing, adding a new one and killing another
    // object's.
    first.OnComplete([&] {
        first.Kill();
        next = DOMoveY(t, 2, 0.25f).SetEase(Ease::Linear);
        Tweens::Kill(other.gameObject());
    });
    // Holds its own handle by value: the tween and its callback keep each
    // other alive until the tween ends.
    int rounds = 0;
    // A round lasts 6 frames, so the third ends on frame 18, after the first check at frame 15 and
    // before the last at frame 30.
    Tween pulse = DOScale(t, 2, 0.1f).SetLoops(-1, LoopType::Yoyo);
    // mutable lets the lambda call a non-const method on its own copy of the handle.
    pulse.OnStepComplete([pulse, &rounds]() mutable {
        if (++rounds == 3) pulse.Kill();
    });

    engine.Advance(0.25);
    EXPECT_EQ(t.position().x, 1.f);
    EXPECT_FALSE(bystander.IsActive());
    ASSERT_TRUE(next.IsActive());
    engine.Advance(0.25 - 1.0 / 60);  // the next move started on the frame after
    // The follow-up move lasts 15 frames and has had 14 of them: 2 * 14 / 15. Had it also advanced
    // on the frame that created it, it would already be finished.
    EXPECT_NEAR(t.position().y, 2.f * 14 / 15, 1e-4f);
    engine.StepFrames(1);
    EXPECT_EQ(t.position().y, 2.f);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, CompleteFromInsideUpdateAndKillAllFromInsideACallback) {
    Transform& other = GameObject::Create("Other")->transform();
    int completes = 0, otherKills = 0;
    Tween tween = DOMoveX(t, 1, 1);
    // Completing from the first update jumps to the end within that frame, and completes must stay
    // at 1 even though the tween was being advanced at the time.
    tween.OnUpdate([&] { tween.Complete(); }).OnComplete([&] { ++completes; });
    Tween later = DOMoveX(other, 1, 1).OnKill([&] { ++otherKills; });
    // Fires from within the engine's own advance and removes every tween, the one on the other
    // object included, so that one stops short of its end and reports one kill.
    Tweens::DelayedCall(*go, 0.1f, [] { Tweens::KillAll(); });
    engine.StepFrames(1);
    EXPECT_EQ(t.position().x, 1.f);
    EXPECT_EQ(completes, 1);
    engine.Advance(0.5);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(otherKills, 1);
    EXPECT_LT(other.position().x, 1.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillByTargetOrIdAndPauseResume) {
    Transform& other = GameObject::Create("Other")->transform();
    int completes = 0;
    Tween slide = DOMoveX(t, 1, 1).SetId("slide");
    Tween grow = DOScale(t, 2, 1).OnComplete([&] { ++completes; });
    Tween away = DOMoveX(other, 5, 1).SetEase(Ease::Linear);
    Tween spin = DOLocalMoveY(other, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    EXPECT_TRUE(Tweens::IsTweening(*go));

    EXPECT_EQ(Tweens::KillById("slide"), 1);
    // The id kill has already removed slide, so grow is the one tween left on this object. With
    // complete set it jumps to its end value and runs OnComplete before it goes.
    EXPECT_EQ(DOKill(t, /*complete=*/true), 1);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(slide.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(*go));

    away.Pause();
    engine.Advance(0.5);
    EXPECT_FALSE(away.IsPlaying());
    EXPECT_EQ(other.position().x, 0.f);
    // The paused half second does not count: half a second of play after it gives half of 5, which
    // is 2.5.
    away.Play();
    engine.Advance(0.5);
    EXPECT_NEAR(other.position().x, 2.5f, 1e-4f);

    engine.Advance(0.25);  // the endless yoyo is half way up its third round
    // An endless tween has no last round, so Complete settles on the end of the current one.
    // Rounds last 0.5 s and 1.25 s have passed, so that is an upward round ending at 1. Only away
    // is then left for KillAll to count.
    spin.Complete();       // ends with that round, at the top
    EXPECT_EQ(other.localPosition().y, 1.f);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// --- Deaths -------------------------------------------------------------------------

TEST_F(TweenTest, TweensDieSilentlyWithTheirTargets) {
    auto* victim = GameObject::Create("Victim");
    Host* host = victim->AddComponent<Host>();
    int callbacks = 0, counted = -1;
    // Both callbacks feed the same counter, which must stay 0: a tween whose target is destroyed
    // runs neither OnComplete nor OnKill.
    Tween move = DOMoveX(t, 1, 1).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    Tweens::Value(*host, 0, 100, 1, [&](int v) { counted = v; });
    Tweens::DelayedCall(*host, 0.5f, [&] { ++callbacks; });
    Tween shake = DOShakeRotation(victim->transform(), 1, 30);
    engine.Advance(0.25);

    // t refers to the transform of go, so nothing after this point may read it.
    Destroy(go);
    Destroy(victim);
    engine.StepFrames(1);  // destroys happen at the end of this frame
    // Taken after the frame in which the destroys happen, since the counter may still change
    // during that frame.
    const int countedAtDeath = counted;
    engine.Advance(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(counted, countedAtDeath);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Handles outlive their tweens; calling them afterwards must have no effect and run no
    // callback.
    move.Kill();
    move.Complete();
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, SequencePlaysOnWhenANestedTargetDiesAndDiesWithItsOwner) {
    auto* doomed = GameObject::Create("Doomed");
    auto* owner = GameObject::Create("Owner");
    int completes = 0;
    // Owned by go, which lives on. Losing doomed ends that nested tween alone, and the joined one
    // still takes x to 2 and completes the sequence at 1 s.
    NewSequence(*go)
        .Append(DOMoveX(doomed->transform(), 1, 0.5f))
        .Join(DOMoveX(t, 2, 1).SetEase(Ease::Linear))
        .OnComplete([&] { ++completes; });
    int ownedCallbacks = 0;
    // Here the target t survives but the owner does not, so the whole sequence stops: y stays
    // below 3 and neither callback runs. Both sequences can drive t at once because each writes a
    // different axis.
    NewSequence(*owner)
        .Append(DOMoveY(t, 3, 1))
        .AppendCallback([&] { ++ownedCallbacks; })
        .OnComplete([&] { ++ownedCallbacks; });

    engine.Advance(0.25);
    Destroy(doomed);
    Destroy(owner);
    engine.Advance(1);
    EXPECT_EQ(t.position().x, 2.f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ownedCallbacks, 0);
    EXPECT_LT(t.position().y, 3.f);
}

// --- Timing inside frames, and game usage -----------------------------------------------

// Starts a local jump and at once moves the tile under its receiver, as the
// stacks do when they pass tiles on.
struct Thrower : Component {
    Transform* receiver = nullptr;
    Tween jump;
    void Start() override {
        // Created before the reparenting below, so the jump's start must be read later, on its
        // first advance, to be in the receiver's space.
        jump = DOLocalJump(transform(), {0, 0.5f, 0}, 3, 1, 0.5f).SetEase(Ease::Linear);
        transform().SetParent(receiver);
    }
};

TEST_F(TweenTest, TweenMadeDuringAFrameStartsNextFrameFromValuesSetAfterTheCall) {
    auto* receiver = GameObject::Create("Receiver");
    receiver->transform().SetPosition({4, 0, 0});
    auto* thrower = go->AddComponent<Thrower>();
    // Must be set before the first frame, because Start reads it there.
    thrower->receiver = &receiver->transform();

    engine.StepFrames(16);  // Start ran on frame 1; 15 frames of the jump so far
    ASSERT_TRUE(thrower->jump.IsActive());
    // Half way from local (-4, 0, 0) under the receiver to (0, 0.5, 0), at the top of the hop.
    ExpectNear(t.localPosition(), {-2, 0.25f + 3, 0});
    // Frame 31 is the 30th frame of the jump, one later than for a tween created before frame 1.
    engine.StepFrames(15);
    EXPECT_FALSE(thrower->jump.IsActive());
    EXPECT_EQ(t.localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(t.parent(), &receiver->transform());
}

// The handle is taken by value, so the coroutine keeps its own copy while suspended. resumedOn is
// a reference and must outlive the coroutine.
Sequence AwaitTween(Tween tween, std::uint64_t& resumedOn) {
    co_await tween.WaitForCompletion();
    resumedOn = Time::frameCount();
}

TEST_F(TweenTest, TimedSequenceCanAwaitATween) {
    Host* host = go->AddComponent<Host>();
    std::uint64_t resumedOn = 0;
    host->StartSequence(AwaitTween(DOScale(t, 0, 0.5f), resumedOn));
    // The tween finishes on frame 30, but sequences have already had their turn in that frame, so
    // the awaiting one wakes on frame 31.
    engine.StepFrames(30);
    EXPECT_EQ(resumedOn, 0u);
    engine.StepFrames(1);  // sequences resume before tweens advance
    EXPECT_EQ(resumedOn, 31u);
}

// --- Values, counters, delayed calls ---------------------------------------------------

TEST_F(TweenTest, CountersEndExactlyAndDelayedCallsPickTheirClock) {
    std::vector<int> counts;
    Tweens::Value(*go, 0, 37, 0.5f, [&](int v) { counts.push_back(v); }).SetEase(Ease::Linear);
    // Starts outside the 0 to 1 range of the tween, so the final 0 proves that the setter ran.
    float fraction = -1;
    DOVirtual::Float(*go, 1.f, 0.f, 0.25f, [&](float v) { fraction = v; });
    Color color = Color::black();
    Tweens::To(
        *go, [&] { return color; }, [&](Color c) { color = c; }, Color::white().WithAlpha(0), 0.5f);
    engine.Advance(0.5);
    // The setter runs once per frame, 30 times in 0.5 s. With 37 steps to cover, some integers are
    // skipped, so the test checks order and the last value and not each number.
    ASSERT_EQ(counts.size(), 30u);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.back(), 37);
    EXPECT_EQ(fraction, 0.f);
    EXPECT_EQ(color, Color::white().WithAlpha(0));

    // Stops the game clock altogether; of the two delayed calls below, only the one on real time
    // can then fire.
    Time::SetTimeScale(0);
    int realtimeCalls = 0, gameCalls = 0;
    DOVirtual::DelayedCall(*go, 0.5f, [&] { ++realtimeCalls; });
    Tweens::DelayedCall(
        *go, 0.5f, [&] { ++gameCalls; }, TimeMode::Game);
    engine.Advance(1);
    EXPECT_EQ(realtimeCalls, 1);
    EXPECT_EQ(gameCalls, 0);
}

struct RotateCase {
    const char* name;
    Vector3 start, end;
    RotateMode mode;
    // The z angle after half the duration, given in the 0 to 360 range in which it is read back.
    float zAtHalf;
    friend void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }
};

class TweenRotateTest : public TweenTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotateTest, RotateModeChoosesTheWayRound) {
    const RotateCase& c = GetParam();
    t.SetLocalEulerAngles(c.start);
    DOLocalRotate(t, c.end, 1, c.mode).SetEase(Ease::Linear);
    engine.Advance(0.5);
    EXPECT_NEAR(t.localEulerAngles().z, c.zAtHalf, 1e-2f);
}

// Fast goes from 0 to 270 by way of -90, so half way is -45, read as 315. FastBeyond360 turns the
// full 540 and is at 270. LocalAxisAdd treats the end as an offset: 30 + 90 / 2 = 75.
INSTANTIATE_TEST_SUITE_P(
    Modes, TweenRotateTest,
    ::testing::Values(
        RotateCase{"FastTakesTheShortWay", {0, 0, 0}, {0, 0, 270}, RotateMode::Fast, 315},
        RotateCase{
            "Beyond360TurnsAllTheWay", {0, 0, 0}, {0, 0, 540}, RotateMode::FastBeyond360, 270},
        RotateCase{
            "LocalAxisAddAddsToTheStart", {0, 0, 30}, {0, 0, 90}, RotateMode::LocalAxisAdd, 75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, JumpsHopAndPathsPassThroughTheirWaypoints) {
    Transform& walker = GameObject::Create("Walker")->transform();
    // Two hops in 60 frames take 30 each, so the first peaks at frame 15 with x at 1 and lands at
    // frame 30 with x at 2.
    DOJump(t, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    DOPath(walker, {{1, 1, 0}, {2, 0, 0}}, 1).SetEase(Ease::Linear);
    float closest = 1e9f;
    for (int frame = 1; frame <= 60; ++frame) {
        engine.StepFrames(1);
        // Positions are sampled once per frame and the path may cross the waypoint between two
        // samples, so the test keeps the closest distance and allows 0.03.
        closest = std::min(closest, Vector3::Distance(walker.position(), {1, 1, 0}));
        if (frame == 15) ExpectNear(t.position(), {1, 2, 0});  // top of the first hop
        if (frame == 30) ExpectNear(t.position(), {2, 0, 0});  // landing between hops
    }
    EXPECT_LT(closest, 0.03f);
    EXPECT_EQ(walker.position(), Vector3(2, 0, 0));
}

// --- Shakes ---------------------------------------------------------------------------------

std::vector<Vector3> ShakeTrace(std::uint64_t seed) {
    // Each call runs in an engine of its own that ends with the call, so two traces share no
    // random state. This is also why the shake test is a plain TEST without the fixture's engine.
    Engine e(EngineOptions{.seed = seed});
    Transform& t = GameObject::Create("Shaken")->transform();
    t.SetLocalPosition({1, 2, 3});
    DOShakePosition(t, 0.5f, Vector3{1, 0.5f, 0});
    std::vector<Vector3> trace;
    // The shake lasts 30 frames; the 31st shows that the object stays at rest afterwards. Entry i
    // holds the position after frame i + 1.
    for (int i = 0; i < 31; ++i) {
        e.StepFrames(1);
        trace.push_back(t.localPosition());
    }
    return trace;
}

TEST(TweenShakeTest, ShakeIsDeterministicUnderAFixedSeedStaysInStrengthAndComesToRest) {
    const auto trace = ShakeTrace(7);
    EXPECT_EQ(trace, ShakeTrace(7));
    EXPECT_NE(trace, ShakeTrace(8));
    EXPECT_EQ(trace.back(), Vector3(1, 2, 3));
    // Five offsets over 0.5 s (vibrato 10): full strength at frame 6, a
    // quarter of it from frame 24 on.
    float early = 0, late = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        const Vector3 d = trace[i] - Vector3{1, 2, 3};
        EXPECT_LE(std::fabs(d.x), 1.f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.5f + 1e-5f);
        // The z strength is 0, so no offset at all may leak into that axis.
        EXPECT_EQ(d.z, 0.f);
        // Index 9 is frame 10, so the early window contains the full-strength peak at frame 6;
        // index 23 is frame 24, where the last quarter-strength stretch begins.
        if (i < 10) early = std::max(early, d.Length());
        if (i >= 23) late = std::max(late, d.Length());
    }
    // At full strength an offset is at least as long as the smaller strength, 0.5; late ones may
    // not exceed a quarter of the larger, 0.25.
    EXPECT_GE(early, 0.5f - 1e-5f);
    EXPECT_LE(late, 0.25f + 1e-5f);
}

TEST_F(TweenTest, PunchSwingsTowardsThePunchAndSettlesOnTheStart) {
    DOPunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f, 6);
    // Two frames are early enough to catch the first swing, which must go in the direction of the
    // punch. The other 28 complete the 0.5 s, after which the scale must equal its start exactly.
    engine.StepFrames(2);
    EXPECT_GT(t.localScale().x, 1.f);
    engine.StepFrames(28);
    EXPECT_EQ(t.localScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace engine
