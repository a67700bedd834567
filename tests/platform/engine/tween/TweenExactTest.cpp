/// @file TweenExactTest.cpp
/// The short ways through the tween clock and the path write the very bits
/// the general ones write: one-round tweens against the first round of a
/// loop, a tween switched to loops mid-flight, paths against a plain walk of
/// their samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenPath.h"

namespace engine {
namespace {

std::string Show(Vector3 v) {
    return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

struct Holder : Component {
    float value = 0.25f;
};

/// One tween of one round (`single`) and the same tween made with two
/// rounds (`looped`), on twin objects.
struct Twin {
    std::string name;
    Tween single;
    Tween looped;
    std::function<Vector3()> readSingle, readLooped;
};

Transform& MakeMover(Vector3 at) {
    Transform& t = GameObject::Create("Mover")->transform();
    t.SetPosition(at);
    return t;
}

/// Every kind of plain tween the game makes, for one ease, length and delay.
void MakeTwins(std::vector<Twin>& twins, Ease ease, float duration, float delay) {
    const std::string tag = std::string(EaseName(ease)) + " " + std::to_string(duration) + "s +" +
                            std::to_string(delay);
    const Vector3 start{0.3f, -1.7f, 2.1f};
    const Vector3 end{4.1f, 2.9f, -0.7f};
    auto add = [&](const std::string& kind, auto make, auto read) {
        Twin twin{kind + " " + tag, {}, {}, {}, {}};
        twin.single = make(1).SetEase(ease).SetDelay(delay);
        twin.looped = make(2).SetEase(ease).SetDelay(delay);
        twin.readSingle = read(0);
        twin.readLooped = read(1);
        twins.push_back(std::move(twin));
    };
    Transform* movers[2] = {&MakeMover(start), &MakeMover(start)};
    int made = 0;
    add(
        "move", [&](int loops) { return DOMove(*movers[made++], end, duration).SetLoops(loops); },
        [&](int i) { return [t = movers[i]] { return t->position(); }; });
    Transform* scaled[2] = {&MakeMover(start), &MakeMover(start)};
    made = 0;
    add(
        "scale",
        [&](int loops) { return DOScale(*scaled[made++], 1.8f, duration).SetLoops(loops); },
        [&](int i) { return [t = scaled[i]] { return t->localScale(); }; });
    Transform* walkers[2] = {&MakeMover(start), &MakeMover(start)};
    made = 0;
    add(
        "path",
        [&](int loops) {
            return DOPath(*walkers[made++],
                          {start + Vector3{1.3f, 0.4f, 0}, end + Vector3{0, 2, 1}, end}, duration,
                          PathType::CatmullRom, 10)
                .SetLoops(loops);
        },
        [&](int i) { return [t = walkers[i]] { return t->position(); }; });
    Holder* holders[2] = {GameObject::Create("Value")->AddComponent<Holder>(),
                          GameObject::Create("Value")->AddComponent<Holder>()};
    made = 0;
    add(
        "value",
        [&](int loops) {
            Holder* h = holders[made++];
            return Tweens::To(
                       *h, [h] { return h->value; }, [h](float v) { h->value = v; }, -3.5f,
                       duration)
                .SetLoops(loops);
        },
        [&](int i) { return [h = holders[i]] {
                         return Vector3{h->value, 0, 0};
                     }; });
}

/// Compares the twins whose single tween still runs (its last frame lands
/// it on its end and starts the loop's second round: they part there);
/// returns how many it compared, and stops at the first that differ.
int CompareTwins(const std::vector<Twin>& twins, int frame) {
    int compared = 0;
    for (const Twin& twin : twins) {
        if (!twin.single.IsActive()) continue;
        const Vector3 a = twin.readSingle();
        const Vector3 b = twin.readLooped();
        if (!SameBits(a, b)) {
            ADD_FAILURE() << twin.name << " frame " << frame << ": " << Show(a) << " vs "
                          << Show(b);
            break;
        }
        ++compared;
    }
    return compared;
}

TEST(TweenExactTest, OneRoundTweensWriteWhatTheFirstRoundOfALoopWrites) {
    Engine engine;
    std::vector<Twin> twins;
    for (int e = 0; e < kEaseCount; ++e)
        for (float duration : {0.1f, 0.25f, 1.f / 3, 0.7f, 1.3f})
            for (float delay : {0.f, 0.05f})
                MakeTwins(twins, static_cast<Ease>(e), duration, delay);

    int compared = 0;
    for (int frame = 0; frame < 90; ++frame) {
        engine.StepFrames(1);
        compared += CompareTwins(twins, frame);
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    EXPECT_GT(compared, 40000);
    for (const Twin& twin : twins) EXPECT_TRUE(twin.single.IsComplete()) << twin.name;
}

TEST(TweenExactTest, PausedAndPlayedTweensKeepStepWithPausedLoops) {
    // A pause must hold a running one-round tween where it is (and a play
    // let it go on) just as it holds a loop: paused in its delay, mid-flight,
    // twice, and played on the very frame it was paused.
    Engine engine;
    std::vector<Twin> twins;
    for (Ease ease : {Ease::Linear, Ease::InOutQuad, Ease::InOutCubic, Ease::OutBack})
        for (float delay : {0.f, 0.05f}) MakeTwins(twins, ease, 0.4f, delay);
    // frame -> what both tweens of every twin are told before it
    const std::vector<std::pair<int, bool>> plan = {{2, true},   {5, false}, {9, true},
                                                    {12, false}, {15, true}, {15, false}};
    int compared = 0;
    for (int frame = 0; frame < 50; ++frame) {
        for (const auto& [when, pause] : plan) {
            if (when != frame) continue;
            for (Twin& twin : twins)
                for (Tween* t : {&twin.single, &twin.looped}) pause ? t->Pause() : t->Play();
        }
        const Vector3 before = twins.front().readSingle();
        engine.StepFrames(1);
        if (frame == 10) {
            // paused: nothing moves
            EXPECT_TRUE(SameBits(before, twins.front().readSingle())) << twins.front().name;
        }
        compared += CompareTwins(twins, frame);
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    EXPECT_GT(compared, 500);
    for (const Twin& twin : twins) EXPECT_TRUE(twin.single.IsComplete()) << twin.name;
}

TEST(TweenExactTest, OneRoundTweensFollowLoopsThroughStepsBackAndPastTheirStart) {
    // The clock may be driven by any step: back before the start, nothing,
    // tiny ones and one just short of the end must all land where a loop's
    // first round lands.
    Engine engine;
    std::vector<Twin> twins;
    for (Ease ease : {Ease::Linear, Ease::InOutCubic, Ease::OutElastic})
        for (float delay : {0.f, 0.05f}) MakeTwins(twins, ease, 0.4f, delay);
    engine.StepFrames(1);  // past the frame they were made on
    const double steps[] = {0.1, -0.05, 0.0, -1.0, 1e-9, 0.2, -0.01, 0.3999999, 0.02};
    int compared = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        engine.tweens().Update(steps[i], steps[i]);
        compared += CompareTwins(twins, static_cast<int>(i));
        ASSERT_FALSE(::testing::Test::HasFailure());
    }
    EXPECT_GT(compared, 150);
}

TEST(TweenExactTest, ValuesFollowTheCurveOfTheirProgressWhateverElseRunsBesideThem) {
    // Many tweens ask for the same eased values on the same frames (and the
    // curves' arguments collide in any table kept of them): each must still
    // get the curve's own value for its own progress.
    Engine engine;
    const float from = 0.75f, to = -2.5f;
    struct Run {
        Ease ease;
        double duration;
        Holder* holder;
        double elapsed = 0;
    };
    std::vector<Run> runs;
    for (int copy = 0; copy < 3; ++copy)
        for (int e = 0; e < kEaseCount; ++e)
            for (float duration : {0.2f, 0.5f, 0.55f, 1.1f}) {
                Holder* h = GameObject::Create("Value")->AddComponent<Holder>();
                Tweens::To(
                    *h, [h] { return h->value; }, [h](float v) { h->value = v; }, to, duration)
                    .SetEase(static_cast<Ease>(e));
                h->value = from;
                runs.push_back({static_cast<Ease>(e), duration, h});
            }
    const double frame = EngineOptions{}.fixedFrameTime;
    int compared = 0;
    for (int step = 0; step < 70; ++step) {
        engine.StepFrames(1);
        for (Run& run : runs) {
            if (run.elapsed >= run.duration) continue;
            run.elapsed += frame;
            if (run.elapsed + 1e-7 >= run.duration) run.elapsed = run.duration;
            const float eased = Evaluate(run.ease, static_cast<float>(run.elapsed / run.duration));
            const float want = eased == 0.f ? from : eased == 1.f ? to : from + (to - from) * eased;
            ASSERT_TRUE(SameBits(run.holder->value, want))
                << EaseName(run.ease) << " " << run.duration << "s step " << step << ": "
                << run.holder->value << " vs " << want;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 3 * kEaseCount * (12 + 30 + 33 + 66));
}

/// Turns the short way round, each sharing with the one before it all but
/// one of what a turn is worked out from: the same angle and axis from
/// another start (a half turn about y before both ends leaves the turn as
/// it is, bit for bit), or the same start and angle about another axis.
struct TurnCase {
    Quaternion start;
    Quaternion end;
};

std::vector<TurnCase> TurnCases() {
    const Quaternion half = {0, 1, 0, 0};
    const Quaternion aboutX = Quaternion::AngleAxis(100, {1, 0, 0});
    const Quaternion aboutY = Quaternion::AngleAxis(100, {0, 1, 0});
    const Quaternion tilted = Quaternion::AngleAxis(100, {1, 2, 3});
    return {{Quaternion::identity(), aboutX},
            {half, half * aboutX},
            {Quaternion::identity(), aboutY},
            {Quaternion::identity(), tilted},
            {half, half * tilted},
            {Quaternion::identity(), Quaternion::Euler(180, 0, 0)},
            {Quaternion::Euler(0, 30, 0), Quaternion::Euler(180, 30, 0)},
            // Axes apart in z alone.
            {Quaternion::identity(), Quaternion::AngleAxis(100, {0.6f, 0, 0.8f})},
            {Quaternion::identity(), Quaternion::AngleAxis(100, {0.6f, 0, -0.8f})}};
}

/// Each frame's local rotation of the cases' turns, `delays[i]` frames
/// apart, all in one engine.
std::vector<std::vector<Quaternion>> Turn(const std::vector<TurnCase>& cases,
                                          const std::vector<int>& delays, int frames) {
    Engine engine;
    std::vector<Transform*> turned(cases.size(), nullptr);
    std::vector<std::vector<Quaternion>> seen(cases.size());
    for (int frame = 0; frame < frames; ++frame) {
        for (size_t i = 0; i < cases.size(); ++i) {
            if (delays[i] != frame) continue;
            turned[i] = &GameObject::Create("Turned")->transform();
            turned[i]->SetLocalRotation(cases[i].start);
            DOLocalRotateQuaternion(*turned[i], cases[i].end, 0.3f).SetEase(Ease::InOutQuad);
        }
        engine.StepFrames(1);
        for (size_t i = 0; i < cases.size(); ++i)
            if (turned[i]) seen[i].push_back(turned[i]->localRotation());
    }
    return seen;
}

TEST(TweenExactTest, TurnsTurnAsTheyWouldAloneWhateverElseTurnsBesideThem) {
    // Tiles thrown a few frames apart take the same turns frame for frame;
    // whatever is kept of one turn must never show up as another's. Each
    // case alone, in a thread of its own (nothing kept from other turns),
    // is the reference.
    const std::vector<TurnCase> cases = TurnCases();
    const int frames = 40;
    std::vector<std::vector<Quaternion>> alone(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        std::thread([&, i] { alone[i] = Turn({cases[i]}, {0}, frames).front(); }).join();
    }
    const std::vector<int> delays = {0, 0, 0, 3, 3, 5, 5, 7, 7};
    const auto together = Turn(cases, delays, frames + 5);
    for (size_t i = 0; i < cases.size(); ++i) {
        for (size_t f = 0; f < static_cast<size_t>(frames - 5); ++f) {
            const Quaternion a = alone[i][f], b = together[i][f];
            ASSERT_TRUE(SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) &&
                        SameBits(a.w, b.w))
                << "case " << i << " frame " << f;
        }
    }
}

TEST(TweenExactTest, NestedOneRoundTweensWriteWhatNestedLoopsWrite) {
    Engine engine;
    std::vector<Transform*> movers;
    std::vector<TweenSequence> singles;
    for (int e = 0; e < kEaseCount; ++e) {
        Transform* pair[2] = {&MakeMover({1, 2, 3}), &MakeMover({1, 2, 3})};
        for (int loops = 1; loops <= 2; ++loops) {
            Transform& t = *pair[loops - 1];
            GameObject& owner = *GameObject::Create("Owner");
            TweenSequence s = NewSequence(owner).AppendInterval(0.1f).Append(
                DOMove(t, {-2, 5, 0.5f}, 0.45f).SetEase(static_cast<Ease>(e)).SetLoops(loops));
            if (loops == 1) singles.push_back(s);
        }
        movers.insert(movers.end(), pair, pair + 2);
    }
    for (int frame = 0; frame < 40; ++frame) {
        engine.StepFrames(1);
        for (int e = 0; e < kEaseCount; ++e) {
            if (!singles[static_cast<size_t>(e)].IsActive()) continue;
            const Vector3 a = movers[static_cast<size_t>(2 * e)]->position();
            const Vector3 b = movers[static_cast<size_t>(2 * e + 1)]->position();
            ASSERT_TRUE(SameBits(a, b)) << EaseName(static_cast<Ease>(e)) << " frame " << frame
                                        << ": " << Show(a) << " vs " << Show(b);
        }
    }
}

TEST(TweenExactTest, NestedTweenCutToOneRoundAsItStartsStopsAtItsOwnEnd) {
    // A sequence completed at once renders its nested tween at the end of
    // both its rounds; the tween's OnStart (run just before) cuts it to one
    // round: it must stop on the end of that round, clock included.
    Engine engine;
    Transform& t = MakeMover({1, 2, 3});
    Tween nested = DOMove(t, {-2, 5, 0.5f}, 0.45f).SetLoops(2, LoopType::Yoyo);
    nested.OnStart([&] { nested.SetLoops(1); });
    GameObject& owner = *GameObject::Create("Owner");
    TweenSequence s = NewSequence(owner).AppendInterval(0.1f).Append(nested);
    engine.StepFrames(1);
    s.Complete();
    EXPECT_TRUE(SameBits(t.position(), Vector3{-2, 5, 0.5f})) << Show(t.position());
    EXPECT_TRUE(SameBits(nested.Elapsed(), 0.45f)) << nested.Elapsed();
    EXPECT_TRUE(nested.IsComplete());
}

TEST(TweenExactTest, TweenGivenLoopsMidFlightPlaysOnLikeOneMadeWithThem) {
    // Settings made while a tween runs apply from then on: from the frame its
    // OnUpdate asks for two rounds, it must move as a two-round tween does,
    // and end, call back and die on the same frame.
    Engine engine;
    Transform& switched = MakeMover({0, 0, 0});
    Transform& looped = MakeMover({0, 0, 0});
    std::vector<std::string> log;
    int frame = 0;
    auto record = [&](const char* who, const char* what) {
        log.push_back(std::string(who) + " " + what + " " + std::to_string(frame));
    };
    Tween a = DOMove(switched, {3, 1, -2}, 0.5f).SetEase(Ease::InOutCubic);
    a.OnUpdate([&, a]() mutable {
         if (frame == 10) a.SetLoops(2, LoopType::Yoyo);
     })
        .OnStepComplete([&] { record("a", "step"); })
        .OnComplete([&] { record("a", "complete"); })
        .OnKill([&] { record("a", "kill"); });
    DOMove(looped, {3, 1, -2}, 0.5f)
        .SetEase(Ease::InOutCubic)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { record("b", "step"); })
        .OnComplete([&] { record("b", "complete"); })
        .OnKill([&] { record("b", "kill"); });
    for (frame = 1; frame <= 70; ++frame) {
        engine.StepFrames(1);
        ASSERT_TRUE(SameBits(switched.position(), looped.position()))
            << "frame " << frame << ": " << Show(switched.position()) << " vs "
            << Show(looped.position());
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"a step 30", "b step 30", "a step 60", "a complete 60",
                                        "a kill 60", "b step 60", "b complete 60", "b kill 60"}));
}

// --- The end-of-frame sweep ------------------------------------------------------

struct GameCodeCase {
    const char* name;
    /// Makes a tween on `host` that runs `fire` from game code of its own.
    std::function<void(Holder& host, std::function<void()> fire)> start;
    friend void PrintTo(const GameCodeCase& c, std::ostream* os) { *os << c.name; }
};

class TweenSweepTest : public ::testing::TestWithParam<GameCodeCase> {};

TEST_P(TweenSweepTest, TweenWhoseTargetGameCodeDestroysMidFrameLetsGoThatFrame) {
    // Game code run by a later tween destroys an earlier tween's object at
    // once (a scene loaded on the spot): the frame's sweep must still take
    // the earlier tween out and let go of what its callbacks hold.
    Engine engine;
    engine.scenes().Register("Next", 1, [] {});
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    Holder& host = *keeper->AddComponent<Holder>();
    GameObject* victim = GameObject::Create("Victim");
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = held;
    Tween earlier = DOMoveX(victim->transform(), 3, 2).OnComplete([held] {});
    held.reset();
    int firedOn = 0;
    GetParam().start(host, [&] {
        // Not on a frame on which a tween starts or ends anyway.
        if (firedOn == 0 && Time::frameCount() >= 6) {
            firedOn = static_cast<int>(Time::frameCount());
            engine.scenes().LoadSceneImmediate("Next");
        }
    });
    for (int frame = 1; frame <= 20 && firedOn == 0; ++frame) {
        engine.StepFrames(1);
        EXPECT_EQ(watch.expired(), firedOn != 0) << "frame " << frame;
    }
    EXPECT_GT(firedOn, 0);
    EXPECT_FALSE(earlier.IsActive());
}

using Fire = std::function<void()>;

const GameCodeCase kGameCode[] = {
    {"UpdateCallback", [](Holder& h, Fire fire) { DOMoveX(h.transform(), 5, 1).OnUpdate(fire); }},
    {"CompleteCallback",
     [](Holder& h, Fire fire) { Tweens::DelayedCall(h, 0.12f, fire, TimeMode::Game); }},
    {"SequenceCallback",
     [](Holder& h, Fire fire) {
         NewSequence(h).AppendInterval(0.12f).AppendCallback(fire).AppendInterval(1);
     }},
    {"Getter",
     [](Holder& h, Fire fire) {
         auto get = [fire] {
             fire();
             return 0.f;
         };
         Tweens::To(
             h, get, [](float) {}, 1, 1)
             .SetDelay(0.12f);
     }},
    {"Setter",
     [](Holder& h, Fire fire) {
         Tweens::To(
             h, [] { return 0.f; }, [fire](float) { fire(); }, 1, 1);
     }},
    {"Counter",
     [](Holder& h, Fire fire) { Tweens::Value(h, 0.f, 1.f, 1, [fire](float) { fire(); }); }},
    {"ShakeSetter",
     [](Holder& h, Fire fire) {
         Tweens::Shake(
             h, [] { return Vector3{}; }, [fire](Vector3) { fire(); }, 1, {1, 1, 1});
     }},
};

INSTANTIATE_TEST_SUITE_P(WhereGameCodeRuns, TweenSweepTest, ::testing::ValuesIn(kGameCode),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Paths ---------------------------------------------------------------------

/// The path as a plain walk: every call searches all samples and sums the
/// curve from its four points.
class ReferencePath {
public:
    ReferencePath(Vector3 start, const std::vector<Vector3>& waypoints, PathType type,
                  int resolution)
        : type_(type), resolution_(type == PathType::Linear ? 1 : std::max(1, resolution)) {
        points_ = waypoints;
        points_.insert(points_.begin(), start);
        // Every sample point first, then the running length through them.
        const auto samples = static_cast<int>(points_.size() - 1) * resolution_;
        std::vector<Vector3> at = {start};
        for (int i = 1; i <= samples; ++i)
            at.push_back(Raw(static_cast<float>(i) / static_cast<float>(resolution_)));
        float length = 0.f;
        cumulative_.assign(1, length);
        for (size_t i = 1; i < at.size(); ++i)
            cumulative_.push_back(length += Vector3::Distance(at[i - 1], at[i]));
    }

    Vector3 At(float t) const {
        if (t >= 1.f) return points_.back();
        const float total = cumulative_.back();
        if (!(t > 0.f) || total <= 0.f) return points_.front();
        const float want = t * total;
        auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), want);
        auto hi = static_cast<size_t>(std::min<std::ptrdiff_t>(
            it - cumulative_.begin(), static_cast<std::ptrdiff_t>(cumulative_.size()) - 1));
        size_t lo = hi == 0 ? 0 : hi - 1;
        float span = cumulative_[hi] - cumulative_[lo];
        float f = span > 0.f ? (want - cumulative_[lo]) / span : 0.f;
        return Raw((static_cast<float>(lo) + f) / static_cast<float>(resolution_));
    }

private:
    Vector3 Raw(float param) const {
        const int segments = static_cast<int>(points_.size()) - 1;
        if (segments <= 0) return points_.front();
        int i = std::clamp(static_cast<int>(param), 0, segments - 1);
        float u = param - static_cast<float>(i);
        const Vector3& p1 = points_[static_cast<size_t>(i)];
        const Vector3& p2 = points_[static_cast<size_t>(i + 1)];
        if (type_ == PathType::Linear) return Vector3::Lerp(p1, p2, u);
        const Vector3& p0 = points_[static_cast<size_t>(std::max(i - 1, 0))];
        const Vector3& p3 = points_[static_cast<size_t>(std::min(i + 2, segments))];
        float u2 = u * u, u3 = u2 * u;
        return (p1 * 2.f + (p2 - p0) * u + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * u2 +
                (p1 * 3.f - p0 - p2 * 3.f + p3) * u3) *
               0.5f;
    }

    std::vector<Vector3> points_;
    std::vector<float> cumulative_;
    PathType type_;
    int resolution_;
};

TEST(TweenExactTest, PathPointsAreThoseOfAFullSearchInAnyOrderOfProgress) {
    struct Case {
        const char* name;
        std::vector<Vector3> waypoints;
    };
    const Vector3 start{-1.5f, 0.25f, 3};
    const std::vector<Case> cases = {
        {"curve", {{2, 3, 0}, {5, -1, 1}, {6, 0, 0}}},
        {"one point", {}},
        {"standing still", {start, start}},
        {"repeated waypoints", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {4, 0, -2}}},
        {"long and short", {{1000, 0, 0}, {1000.001f, 0, 0}, {-3, 7, 2}}},
        // Straight, the lengths up to its points are 1, 2 and 4: quarters and halves of the
        // way land exactly on a sample, the edge of the one kept from before.
        {"lengths landing on samples", {{-0.5f, 0.25f, 3}, {0.5f, 0.25f, 3}, {2.5f, 0.25f, 3}}},
    };
    // Progress as tweens ask for it: small steps forwards (and backwards,
    // for a yoyo or an overshooting ease), jumps, and values off the ends.
    std::vector<float> progress;
    for (int i = 0; i <= 200; ++i) progress.push_back(static_cast<float>(i) / 200.f);
    for (int i = 200; i >= 0; i -= 3) progress.push_back(static_cast<float>(i) / 200.f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-0.2f, 1.2f);
    for (int i = 0; i < 400; ++i) progress.push_back(any(random));
    for (const Case& c : cases)
        for (PathType type : {PathType::CatmullRom, PathType::Linear})
            for (int resolution : {1, 4, 10}) {
                const TweenPath path(start, c.waypoints, type, resolution);
                const ReferencePath reference(start, c.waypoints, type, resolution);
                for (float t : progress) {
                    const Vector3 got = path.At(t);
                    const Vector3 want = reference.At(t);
                    ASSERT_TRUE(SameBits(got, want))
                        << c.name << " resolution " << resolution << " at " << t << ": "
                        << Show(got) << " vs " << Show(want);
                }
            }
}

}  // namespace
}  // namespace engine
