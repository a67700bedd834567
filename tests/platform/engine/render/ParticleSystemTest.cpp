/// @file ParticleSystemTest.cpp
/// Particle systems: bursts and rate emission, lifetime, gravity, size and
/// colour over life, play and stop, world and canvas space, and the same
/// particles for the same seed without touching the game's random sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Plays particle systems under a stepped engine and checks counts, motion, looks and
// repeatability. Confetti builds a system on an inactive object, so a test can adjust settings
// before activation starts it; the engine's steps then emit and age the particles that the tests
// read. Several tests run twin systems with one seed and compare them, to show that reading
// particles does not change the simulation. The game's random generator is shared static state, so
// tests that depend on it seed it first.
class ParticleSystemTest : public ::testing::Test {
protected:
    Engine engine;

    // One burst of 20 at time 0 within a one-second cycle. Lives last 1.5 to 2.5 s, so particles
    // outlive the emission.
    ParticleSystem* Confetti(const char* name = "Confetti") {
        auto* go = GameObject::Create(name);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->duration = 1;
        ps->bursts = {{0, 20}};
        ps->startLifetime = {1.5f, 2.5f};
        ps->startSpeed = {2, 4};
        ps->startColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        ps->spreadAngle = 60;
        ps->gravity = 9.8f;
        return ps;
    }

    // Copies the values out, so the result stays usable after the system is stopped or destroyed.
    static std::vector<Vector3> Positions(const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (const Particle& p : ps.particles()) out.push_back(p.position);
        return out;
    }
    static std::vector<Vector3> Velocities(const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (const Particle& p : ps.particles()) out.push_back(p.velocity);
        return out;
    }
};

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheGameSequenceIsUntouched) {
    // Seeds the game's generator, plays the effect for half a second and takes the next game
    // number before cleaning up. The step after Destroy lets the object go before the next run
    // begins.
    auto run = [this](std::uint64_t seed) {
        Random::InitState(seed);
        ParticleSystem* ps = Confetti();
        ps->gameObject().SetActive(true);  // plays on being shown
        engine.Advance(0.5);
        const std::vector<Vector3> seen = Positions(*ps);
        const std::uint32_t nextGameNumber = Random::NextU32();
        Destroy(&ps->gameObject());
        engine.StepFrames(1);
        return std::make_pair(seen, nextGameNumber);
    };
    const auto [a, gameA] = run(7);
    const auto [b, gameB] = run(7);
    const auto [c, gameC] = run(11);
    // All 20 are still there at 0.5 s, because the shortest life is 1.5 s.
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b) << "the same seed shows the same confetti";
    EXPECT_NE(a, c) << "another seed shows other confetti";
    // Reseeding and drawing once gives the first number of the sequence. gameA equals it only if
    // the effect took none in between.
    Random::InitState(7);
    EXPECT_EQ(gameA, Random::NextU32()) << "the effect drew from the game's generator";
    (void)gameB;
    (void)gameC;
}

TEST_F(ParticleSystemTest, EachPlayOfTheSameSystemDiffers) {
    Random::InitState(3);
    ParticleSystem* ps = Confetti();
    ps->gameObject().SetActive(true);
    engine.StepFrames(1);
    const std::vector<Vector3> first = Velocities(*ps);
    // Clears the live particles too, so the second list holds nothing from the first play. Both
    // lists are taken one frame after a start, so the difference comes from new random draws and
    // not from age.
    ps->Stop(true);
    ps->Play();
    engine.StepFrames(1);
    EXPECT_NE(Velocities(*ps), first);
}

TEST_F(ParticleSystemTest, ParticlesFallUnderGravityAndDieAtTheEndOfTheirLives) {
    ParticleSystem* ps = Confetti();
    // Equal ends make a range a fixed value: each particle lives 1 s and starts at rest, so
    // gravity alone moves it.
    ps->startLifetime = {1, 1};
    ps->startSpeed = {0, 0};
    ps->gameObject().SetActive(true);
    engine.Advance(0.5);
    ASSERT_EQ(ps->particleCount(), 20);
    // v = g t, s = g t^2 / 2 (stepped in 1/60 s frames: within a frame's worth).
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.8f * 0.5f, 0.2f);
    // After 0.5 s the fall is 9.8 * 0.5^2 / 2 = 1.225. At 4.9 units per second one frame covers
    // about 0.08, which the tolerance of 0.1 allows for.
    EXPECT_NEAR(ps->particles()[0].position.y, -9.8f * 0.125f, 0.1f);
    // The total is now 1.05 s, past both the one-second lives and the one-second cycle.
    engine.Advance(0.55);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished one-shot system stops by itself";
}

TEST_F(ParticleSystemTest, RateEmitsOverTheCycleAndStopHaltsEmissionButNotTheLiveOnes) {
    ParticleSystem* ps = Confetti();
    // Without the burst the count comes from the rate alone: 30 per second for 1 s. The 5 s lives
    // outlast the test, so no death lowers it.
    ps->bursts.clear();
    ps->rateOverTime = 30;
    ps->duration = 2;
    ps->startLifetime = {5, 5};
    ps->gameObject().SetActive(true);
    engine.Advance(1);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // The two-second cycle is only half over, so without this call the next second would bring the
    // count to about 60.
    ps->Stop();
    engine.Advance(1);
    EXPECT_NEAR(ps->particleCount(), 30, 1) << "stopped: no new ones, the old ones live on";
    EXPECT_TRUE(ps->IsAlive());
    // With true, the live particles go at once, with no frame stepped.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingSystemFiresItsBurstsEveryCycle) {
    ParticleSystem* ps = Confetti();
    ps->loop = true;
    // By 1.3 s the cycle has started at 0, 0.5 and 1.0, and each start brings 5 particles 0.1 s
    // later. The fourth burst would come at 1.6 s, and the 10 s lives keep the earlier ones in the
    // count.
    ps->duration = 0.5f;
    ps->bursts = {{0.1f, 5}};
    ps->startLifetime = {10, 10};
    ps->gameObject().SetActive(true);
    engine.Advance(1.3);
    EXPECT_EQ(ps->particleCount(), 15) << "bursts at 0.1, 0.6 and 1.1 s";
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirKeysOverLife) {
    ParticleSystem* ps = Confetti();
    ps->startSize = {2, 2};
    ps->startColors = {Color::white()};
    ps->startLifetime = {1, 1};
    ps->sizeOverLifetime = {{0, 1}, {1, 0}};
    ps->colorOverLifetime = {{0, Color::white()}, {1, Color::white().WithAlpha(0)}};
    ps->gameObject().SetActive(true);
    engine.Advance(0.5);
    ASSERT_GT(ps->particleCount(), 0);
    // Half way through life the size key is 0.5, so the start size of 2 gives 1. Alpha runs from 1
    // to 0 in the same way.
    EXPECT_NEAR(ps->particles()[0].size, 1.f, 0.05f);
    EXPECT_NEAR(ps->particles()[0].color.a, 0.5f, 0.03f);
}

TEST_F(ParticleSystemTest, SizeAndColourReadAtAnyTimeMatchTheParticlesAge) {
    // Two systems with one seed: one read after every frame, one only at the
    // end. Both must show exactly the looks their particles' ages give.
    auto make = [this] {
        ParticleSystem* ps = Confetti("Looks");
        // A fixed seed gives both systems the same particles whatever the game's generator holds.
        ps->randomSeed = 99;
        ps->startSize = {1, 3};
        ps->sizeOverLifetime = {{0, 0.4f}, {0.25f, 1}, {1, 0}};
        ps->colorOverLifetime = {{0, Color::white()}, {1, Color::white().WithAlpha(0)}};
        ps->gameObject().SetActive(true);
        return ps;
    };
    ParticleSystem* watched = make();
    ParticleSystem* unwatched = make();
    // Forty frames are about 0.67 s, less than the shortest life of 1.5 s, so none dies and equal
    // indices mean the same particle.
    for (int frame = 0; frame < 40; ++frame) {
        engine.StepFrames(1);
        ASSERT_GT(watched->particleCount(), 0);
        (void)watched->particles();
    }
    ASSERT_EQ(watched->particleCount(), unwatched->particleCount());
    for (int i = 0; i < watched->particleCount(); ++i) {
        const Particle& a = watched->particles()[static_cast<size_t>(i)];
        const Particle& b = unwatched->particles()[static_cast<size_t>(i)];
        const float life = std::min(1.f, a.age / a.lifetime);
        // Compared exactly, not within a tolerance: the looks must be the start value times the
        // key at the particle's present age, with no error gathered from frame to frame.
        EXPECT_EQ(a.size, a.startSize * EvaluateKeys(watched->sizeOverLifetime, life, 1.f));
        EXPECT_EQ(a.color.a, a.startColor.a *
                                 EvaluateKeys(watched->colorOverLifetime, life, Color::white()).a);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.color.r, b.color.r);
        EXPECT_EQ(a.color.a, b.color.a);
    }

    // Emitted and read before it steps: a particle shows its looks at birth,
    // even one whose lifetime is already over.
    ParticleSystem* instant = make();
    // With a lifetime of 0, age over lifetime would be 0 / 0. The particle must still read its
    // first size key, 0.4, and not the last, 0.
    instant->startLifetime = {0, 0};
    instant->Emit(1);
    // Emit adds at the end of the list, so the last entry is the new particle.
    const Particle& born = instant->particles().back();
    EXPECT_EQ(born.size, born.startSize * 0.4f);
    EXPECT_EQ(born.color.a, born.startColor.a);
}

TEST_F(ParticleSystemTest, ASystemLookedAtOnlyAtTheEndMatchesOneLookedAtEveryFrame) {
    // Twins with one seed go through the same frames and the same change
    // half way; one is read after every frame, the other only at the end.
    // Their particles and clocks must agree to the bit.
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(ParticleSystem&);
    };
    // Each change is made to both twins between the same two frames. The first case changes
    // nothing and serves as the baseline.
    const Case cases[] = {
        {"nothing", [](ParticleSystem&) {}},
        {"gravity", [](ParticleSystem& ps) { ps.gravity = -3; }},
        {"emission",
         [](ParticleSystem& ps) {
             ps.rateOverTime = 90;
             ps.bursts = {{0.05f, 7}};
         }},
        {"colours and speed",
         [](ParticleSystem& ps) {
             ps.startColors = {{0.5f, 0.5f, 0.5f, 1}};
             ps.startSpeed = {9, 12};
         }},
        {"to world space", [](ParticleSystem& ps) { ps.simulationSpace = ParticleSpace::World; }},
        {"switched off and on",
         [](ParticleSystem& ps) {
             ps.gameObject().SetActive(false);
             ps.gameObject().SetActive(true);
         }},
        {"emit", [](ParticleSystem& ps) { ps.Emit(5); }},
        {"stop", [](ParticleSystem& ps) { ps.Stop(); }},
        {"clear", [](ParticleSystem& ps) { ps.Clear(); }},
        {"cap", [](ParticleSystem& ps) { ps.maxParticles = 12; }},
    };
    // Uneven frames, more kinds of them than the steps kept in a row.
    const double frames[] = {1 / 60.0, 1 / 60.0, 1 / 30.0, 0.02,     0.011, 0.013,    0.017,
                             0.019,    0.023,    0.029,    1 / 60.0, 0.031, 1 / 60.0, 1 / 60.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [this] {
            ParticleSystem* ps = Confetti("Twin");
            // The short looping cycle, steady rate and drag keep emission, bursts and motion all
            // at work. One round of frames lasts about 0.28 s, so six rounds cover roughly eleven
            // cycles and run past 1.5 s, when the first particles may die.
            ps->randomSeed = 5;
            ps->loop = true;
            ps->duration = 0.15f;
            ps->rateOverTime = 40;
            ps->drag = 0.5f;
            ps->gameObject().SetActive(true);
            return ps;
        };
        ParticleSystem* watched = make();
        ParticleSystem* unwatched = make();
        // Counts frames over all rounds, so the emitter's place depends on the frame number alone
        // and is the same for both twins.
        int moves = 0;
        for (int round = 0; round < 6; ++round) {
            // Falls after 42 of the 84 frames, so the change meets a system with live particles
            // and a running clock.
            if (round == 3) {
                c.change(*watched);
                c.change(*unwatched);
            }
            for (double dt : frames) {
                // The emitter moves on: a world-space spawn takes its place of the moment.
                const float x = 0.1f * static_cast<float>(++moves);
                for (ParticleSystem* ps : {watched, unwatched})
                    ps->transform().SetPosition({x, 0, 0});
                engine.Step(dt);
                (void)watched->particles();
            }
        }
        EXPECT_EQ(watched->time(), unwatched->time());
        EXPECT_EQ(watched->isEmitting(), unwatched->isEmitting());
        EXPECT_EQ(watched->isPlaying(), unwatched->isPlaying());
        ASSERT_EQ(watched->particleCount(), unwatched->particleCount());
        // Keeps the loop below from passing on two empty lists.
        ASSERT_GT(watched->particleCount(), 0);
        for (std::size_t i = 0; i < watched->particles().size(); ++i) {
            const Particle& a = watched->particles()[i];
            const Particle& b = unwatched->particles()[i];
            // Compares the whole struct byte by byte, stricter than == on floats: 0 and -0 differ
            // here. Fields added to Particle are covered without a change to this test.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof(Particle)), 0) << "particle " << i;
        }
        // Both twins go, and one frame passes, before the next case builds its own pair.
        Destroy(&watched->gameObject());
        Destroy(&unwatched->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheEmitterMovesLocalOnesFollow) {
    ParticleSystem* local = Confetti("Local");
    ParticleSystem* world = Confetti("World");
    world->simulationSpace = ParticleSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        ps->startSpeed = {0, 0};
        ps->gravity = 0;
        ps->gameObject().SetActive(true);
    }
    // One frame emits the burst at the origin. The emitter then moves, and the positions are read
    // without another step, so the difference comes from WorldPosition alone.
    engine.StepFrames(1);
    for (ParticleSystem* ps : {local, world}) ps->transform().SetPosition({10, 0, 0});
    // Local particles are placed through the emitter's present transform, so they move the full 10
    // units with it.
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 10, 1e-4f);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0, 1e-4f);
}

TEST_F(ParticleSystemTest, OnACanvasItIsAUiEffectSpreadingInTheCanvasPlane) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* go = GameObject::Create("Sparkles", canvas);
    RectTransform::Of(*go);
    auto* ps = go->AddComponent<ParticleSystem>();
    // This object is active from the start, so the settings are made after the component is added
    // but before the first frame is stepped, in time for the burst at 0.
    ps->bursts = {{0, 10}};
    ps->spreadAngle = 180;
    ps->startSpeed = {100, 100};
    engine.StepFrames(2);
    EXPECT_TRUE(ps->uiSpace());
    ASSERT_EQ(ps->particleCount(), 10);
    // Exactly zero, not merely close: at speed 100 with a spread of 180, a direction leaving the
    // canvas plane would show in z.
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.position.z, 0.f);
    EXPECT_FALSE(ps->TakesPresses()) << "an effect never swallows a tap";
}

TEST_F(ParticleSystemTest, IdleSystemsAreListedForRenderersAndLeaveWhenDestroyed) {
    // The list is static and may already hold systems, so the checks count from its present size.
    const std::size_t before = ParticleSystem::All().size();
    ParticleSystem* ps = Confetti();
    ps->gameObject().SetActive(true);
    // Listed as soon as it is activated, before any frame has run or any particle exists. Leaving
    // the list is checked after a step, which lets the Destroy take effect.
    EXPECT_EQ(ParticleSystem::All().size(), before + 1);
    Destroy(&ps->gameObject());
    engine.StepFrames(1);
    EXPECT_EQ(ParticleSystem::All().size(), before);
}

}  // namespace
}  // namespace engine
