/// @file StandInTest.cpp
/// The stand-in framework: how a script picks the answer of an attempt, and
/// on which frame and thread the hub delivers it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/time/Dispatcher.h"
#include "platform/sdk/StandIn.h"

namespace {

using sdk::Attempt;
using sdk::Delivery;
using sdk::OperationScript;
using sdk::Outcome;
using sdk::StandIns;

// The first tests ask an OperationScript for its attempts and check which answer it picks by unit,
// attempt number and chance. The hub tests then schedule such attempts and step an engine to find
// the frame and the thread on which the callback runs. The generator and the hub are static, so
// the fixture resets them around each test. Failing builds a failure whose message repeats its
// code, so that a wrong pick can be recognised.
Attempt Failing(int code, double latency = 0) {
    Attempt a;
    a.outcome = Outcome::Failure(code, "failed " + std::to_string(code));
    a.latency = latency;
    return a;
}

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        StandIns::Reset();
    }
    void TearDown() override { StandIns::Reset(); }
};

TEST_F(StandInTest, AnAttemptTakesTheMostSpecificScriptedAnswer) {
    OperationScript script;  // success by default
    // Attempt numbers start at 0, so this is the answer of the second attempt.
    script.SetDefaultAttempt(1, Failing(11));
    script.SetUnit("banner", Failing(20));
    script.SetUnitAttempt("banner", 2, Failing(22));
    script.SetUnitAttempt("inter", 0, Failing(30));

    struct Case {
        const char* unit;
        int attempt;
        int code;  // 0: success
    };
    // The order is unit and attempt, then unit, then attempt, then the default. Banner attempt 1
    // gives 20 and not 11 because its unit answer comes first, while inter attempt 1 falls back to
    // 11 because that unit scripts only attempt 0.
    const std::vector<Case> cases = {
        {"video", 0, 0},   {"video", 1, 11},  {"video", 2, 0},   {"banner", 0, 20},
        {"banner", 1, 20}, {"banner", 2, 22}, {"banner", 3, 20}, {"inter", 0, 30},
        {"inter", 1, 11},  {"inter", 2, 0},
    };
    // Mirrors the count the script keeps for each unit. The assertion below stops the test if the
    // table lists a unit's attempts out of order, since Next takes no attempt number.
    std::map<std::string, int> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " attempt " + std::to_string(c.attempt));
        ASSERT_EQ(made[c.unit]++, c.attempt);
        const Attempt a = script.Next(c.unit);
        EXPECT_EQ(a.outcome.ok, c.code == 0);
        EXPECT_EQ(a.outcome.code, c.code);
    }
    EXPECT_EQ(script.Attempts("banner"), 4);
    EXPECT_EQ(script.Attempts("nothing"), 0);
}

TEST_F(StandInTest, ScriptsReadFromJsonAndIgnoreWhatTheyCannotUse) {
    engine::LogCapture log;
    const nlohmann::json node = nlohmann::json::parse(R"({
        "latency": 0.5, "delivery": "worker",
        "attempts": [{"outcome": "failure", "code": 4, "message": "offline"}],
        "units": {"rv": {"latency": 2, "attempts": [{}, {"outcome": "failure"}]}},
        "chance": "often", "delivery-typo": 1
    })");
    OperationScript script = OperationScript::FromJson(node, "ads.load");
    // The entry sets only the outcome, code and message, so the latency of 0.5 and the worker
    // delivery come from the top level.
    const Attempt first = script.Next();
    EXPECT_FALSE(first.outcome.ok);
    EXPECT_EQ(first.outcome.code, 4);
    EXPECT_EQ(first.outcome.message, "offline");
    EXPECT_DOUBLE_EQ(first.latency, 0.5);
    EXPECT_EQ(first.delivery, Delivery::WorkerThread);
    // Just one attempt is listed, so the second falls back to the default, a success.
    EXPECT_TRUE(script.Next().outcome.ok);

    // The unit counts its own attempts, so this is attempt 0 although Next has already run twice
    // without a unit. The empty entry keeps success and takes the latency of 2 from the unit.
    const Attempt rv0 = script.Next("rv");
    EXPECT_TRUE(rv0.outcome.ok);
    EXPECT_DOUBLE_EQ(rv0.latency, 2);
    EXPECT_FALSE(script.Next("rv").outcome.ok);
    EXPECT_TRUE(log.Contains("Stand-ins: ads.load.chance must be a number of at least 0; ignored"));
}

TEST_F(StandInTest, ChancesDrawFromTheStandInsOwnGeneratorAndReplayForASeed) {
    // Seeds, then makes 64 even draws with a new script, so the result depends on the seed alone.
    const auto draws = [](std::uint64_t seed) {
        StandIns::Seed(seed);
        Attempt fill;
        fill.chance = 0.5;
        OperationScript script(fill);
        std::vector<bool> filled;
        for (int i = 0; i < 64; ++i) filled.push_back(script.Next().outcome.ok);
        return filled;
    };
    engine::Random::InitState(99);
    // The first value the game's generator gives after seed 99. It is seeded again before the
    // draws, so a single draw taken from it by mistake would change the value compared below.
    const std::uint32_t gameNext = [] {
        engine::Random::InitState(99);
        return engine::Random::NextU32();
    }();
    engine::Random::InitState(99);
    const std::vector<bool> a = draws(7);
    EXPECT_EQ(engine::Random::NextU32(), gameNext) << "the game's sequence is untouched";
    EXPECT_EQ(draws(7), a);
    EXPECT_NE(draws(8), a);
    // 32 hits are expected with a standard deviation of 4, so the limits lie four deviations away
    // on either side. With a fixed seed the count cannot vary between runs.
    const int hits = static_cast<int>(std::count(a.begin(), a.end(), true));
    EXPECT_GT(hits, 16);
    EXPECT_LT(hits, 48);

    // Certain answers never draw.
    StandIns::Seed(3);
    const std::uint64_t next = sdk::StandInRandom(3).NextU64();
    Attempt sure;
    sure.chance = 1;
    OperationScript(sure).Next();
    EXPECT_EQ(StandIns::random().NextU64(), next);
}

class StandInHubTest : public StandInTest {
protected:
    /// Schedules one answer at frame `atFrame` and returns the frame it lands on.
    std::uint64_t LandingFrame(Delivery delivery, double latency, int atFrame = 3) {
        engine::Engine engine;
        engine.StepFrames(atFrame);
        std::uint64_t landed = 0;
        Attempt a;
        a.delivery = delivery;
        a.latency = latency;
        StandIns::hub().Schedule(a, [&] { landed = engine.time().frameCount; });
        // 0 means not landed yet, which is unambiguous because the call is made after some frames
        // have been stepped.
        if (landed) return landed;  // before the call returned
        // Pump follows each step, so an answer sees the frame count of the frame just stepped. The
        // limit is 600 frames, ten seconds at 1/60 s.
        for (int i = 0; i < 600 && !landed; ++i) {
            engine.StepFrames(1);
            StandIns::hub().Pump();
        }
        return landed;
    }
};

TEST_F(StandInHubTest, EachDeliveryLandsOnAFrameFixedByTheScript) {
    struct Case {
        Delivery delivery;
        double latency;
        std::uint64_t frame;  // scheduled on frame 3, 1/60 s frames
    };
    // A latency of 0.5 s is 30 frames, so a call on frame 3 is due on 33. The worker answer is
    // handed to the dispatcher there and runs one frame later, on 34.
    const std::vector<Case> cases = {
        {Delivery::Inline, 0, 3},        // answered before the call returns
        {Delivery::NextFrame, 0, 4},     // never on the frame of the call
        {Delivery::WorkerThread, 0, 5},  // handed over on 4, seen at the start of 5
        {Delivery::Inline, 0.5, 33},     // 30 frames later
        {Delivery::NextFrame, 0.5, 33}, {Delivery::WorkerThread, 0.5, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.delivery));
        SCOPED_TRACE(c.latency);
        EXPECT_EQ(LandingFrame(c.delivery, c.latency), c.frame);
        // The second run has a new engine but the same hub, so nothing may be left over from the
        // first.
        EXPECT_EQ(LandingFrame(c.delivery, c.latency), c.frame) << "replays the same";
    }
}

TEST_F(StandInHubTest, WorkerAnswersCrossAThreadButRunOnTheGameLoop) {
    engine::Engine engine;
    const std::thread::id loop = std::this_thread::get_id();
    std::vector<std::thread::id> seen;
    Attempt a;
    a.delivery = Delivery::WorkerThread;
    for (int i = 0; i < 8; ++i)
        StandIns::hub().Schedule(a, [&] { seen.push_back(std::this_thread::get_id()); });
    StandIns::hub().Pump();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the dispatcher hands it over";
    // All eight are queued by the time Pump returns, so the handover from the worker threads is
    // finished inside it.
    EXPECT_EQ(engine::MainThreadDispatcher::PendingCount(), 8);
    // The dispatcher empties its queue during the step, on the thread that steps the engine.
    engine.StepFrames(1);
    ASSERT_EQ(seen.size(), 8u);
    for (const std::thread::id id : seen) EXPECT_EQ(id, loop);
}

TEST_F(StandInHubTest, AnswersOfAnEngineThatIsGoneAreDropped) {
    int ran = 0;
    {
        engine::Engine first;
        Attempt a;
        // One second keeps the answer pending until its engine is destroyed at the end of this
        // block.
        a.latency = 1;
        StandIns::hub().Schedule(a, [&] { ++ran; });
        EXPECT_EQ(StandIns::hub().PendingCount(), 1);
    }
    {
        engine::Engine second;
        // 120 frames are two seconds, twice the latency, so an answer that had been kept would
        // have run by now.
        second.StepFrames(120);
        StandIns::hub().Pump();
    }
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(StandIns::hub().PendingCount(), 0);
}

}  // namespace
