/// @file EffectTemplates.cpp
#include "scenes/EffectTemplates.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector2;
namespace sprites = engine::particlesprites;

// The screen confetti (through Paper) and the world confetti both take their start colours from
// this one list, so a change here recolours both. It is built on the first call and kept for the
// rest of the program.
const std::vector<Color>& PaperColours() {
    static const std::vector<Color> colours = {{1.00f, 0.80f, 0.20f, 1}, {0.95f, 0.33f, 0.38f, 1},
                                               {0.30f, 0.80f, 0.42f, 1}, {0.26f, 0.58f, 0.98f, 1},
                                               {0.70f, 0.45f, 0.95f, 1}, {1.00f, 0.55f, 0.80f, 1}};
    return colours;
}

/// Solid for most of its life, fading out over the last fifth.
const std::vector<std::pair<float, Color>>& FadeAtEnd() {
    // Both keys are white and differ only in alpha, so the paper fades without changing hue. A
    // strip that lives 3 s stays solid until 0.8 × 3 = 2.4 s.
    static const std::vector<std::pair<float, Color>> keys = {{0.8f, Color::white()},
                                                              {1.f, Color::white().WithAlpha(0)}};
    return keys;
}

/// Paper: tumbling strips of the party colours, slowed by the air.
ParticleSystem* Paper(GameObject& emitter) {
    // Sets only what the shower and the cannons share; the caller still has to set emission,
    // motion and lifetime. The sizes are in canvas units, which is why AddWorldConfetti sets up
    // its strips itself with sizes scaled to the world.
    auto* ps = emitter.AddComponent<ParticleSystem>();
    ps->sprite = sprites::kStrip;
    ps->startColors = PaperColours();
    ps->startSize = {26, 38};
    ps->startRotation = {0, 360};
    ps->angularVelocity = {-540, 540};
    ps->colorOverLifetime = FadeAtEnd();
    return ps;
}

}  // namespace

std::vector<ParticleSystem*> AddScreenConfetti(GameObject& host) {
    std::vector<ParticleSystem*> systems;

    // The shower: enough at once to fill the top of the screen, then a
    // light fall that lasts while the level-complete panel counts the reward.
    ParticleSystem* rain = Paper(*Widget("ConfettiRain", &host, {0, 1000}, {1080, 10}));
    rain->duration = 5.f;
    rain->bursts = {{0, 50}};
    // Adds about 22 × 5 = 110 strips over the duration to the 50 of the opening burst. The last of
    // them can live 4.2 s more, so paper may still be falling some 9 s after the start.
    rain->rateOverTime = 22;
    rain->emitBox = {1100, 60, 0};
    rain->direction = {0, -1, 0};
    rain->spreadAngle = 20;
    rain->startSpeed = {150, 380};
    rain->gravity = 380;
    rain->drag = 0.6f;
    rain->startLifetime = {3.f, 4.2f};
    rain->randomSeed = 0xC0FE7701u;
    systems.push_back(rain);

    // Two cannons fire up and inwards from the bottom corners.
    for (int side : {-1, 1}) {
        GameObject* spot = Widget(side < 0 ? "ConfettiLeft" : "ConfettiRight", &host,
                                  {side * 500.f, -900}, {10, 10});
        ParticleSystem* cannon = Paper(*spot);
        cannon->duration = 0.5f;
        // Two shots, 45 strips at once and 20 a quarter of a second later. Both times lie inside
        // the 0.5 s duration; keep it longer than the last burst time when changing either.
        cannon->bursts = {{0, 45}, {0.25f, 20}};
        // The sign is turned against the side: the left cannon (side -1, at x = -500) gets x =
        // +0.42 and leans right, the right one gets -0.42 and leans left.
        cannon->direction = {-side * 0.42f, 1, 0};
        cannon->spreadAngle = 22;
        cannon->startSpeed = {1200, 2400};
        cannon->gravity = 1300;
        cannon->drag = 1.1f;
        cannon->startLifetime = {2.4f, 3.4f};
        // Each of the three emitters has a fixed seed of its own. The cannons share all their
        // other settings but the direction, so with one common seed they could throw matching
        // patterns.
        cannon->randomSeed = side < 0 ? 0xC0FE7702u : 0xC0FE7703u;
        systems.push_back(cannon);
    }
    // The order is fixed: the shower, then the left cannon, then the right one.
    return systems;
}

ParticleSystem* AddStarBurst(GameObject& host) {
    auto* ps = Widget("StarBurst", &host, {0, 0}, {10, 10})->AddComponent<ParticleSystem>();
    ps->sprite = sprites::kStar;
    ps->duration = 0.2f;
    ps->bursts = {{0, 18}};
    ps->spreadAngle = 180;
    ps->startSpeed = {500, 950};
    ps->drag = 3.f;
    // The whole burst leaves at time 0, so the longest life of 0.9 s is what keeps the effect
    // within a second.
    ps->startLifetime = {0.55f, 0.9f};
    ps->startSize = {40, 72};
    ps->startRotation = {0, 72};
    ps->angularVelocity = {-180, 180};
    ps->startColors = {{1, 0.85f, 0.25f, 1}, {1, 0.95f, 0.6f, 1}, Color::white()};
    // Stars pop from 0.4 of their size to full at a quarter of their life, then shrink to nothing,
    // so they need no alpha fade. One that lives 0.8 s is largest at 0.2 s.
    ps->sizeOverLifetime = {{0, 0.4f}, {0.25f, 1}, {1, 0}};
    return ps;
}

ParticleSystem* AddUpgradeParticles(GameObject& host, float radius) {
    GameObject* emitter = GameObject::Create("UpgradeParticles", &host);
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->sprite = sprites::kStar;
    ps->simulationSpace = engine::ParticleSpace::World;
    ps->duration = 0.8f;
    ps->bursts = {{0, 40}};
    ps->rateOverTime = 35;
    // Only this box and the star size follow `radius`. Speed, gravity and count stay fixed, so a
    // wide monument gets larger sparkles over a larger base, but they rise no higher.
    ps->emitBox = {radius * 2, 0.2f, radius * 2};
    ps->direction = engine::Vector3::up();
    ps->spreadAngle = 35;
    ps->startSpeed = {1.5f, 3.5f};
    ps->gravity = 1.2f;
    ps->drag = 0.8f;
    ps->startLifetime = {0.8f, 1.4f};
    ps->startSize = {0.12f * radius, 0.26f * radius};
    ps->angularVelocity = {-120, 120};
    ps->startColors = {{1, 0.85f, 0.3f, 1}, {1, 1, 0.85f, 1}, {0.55f, 0.9f, 1, 1}};
    ps->sizeOverLifetime = {{0, 1}, {1, 0.2f}};
    ps->colorOverLifetime = FadeAtEnd();
    return ps;
}

ParticleSystem* AddWorldConfetti(GameObject& host, float spread) {
    GameObject* emitter = GameObject::Create("Confetti", &host);
    auto* ps = emitter->AddComponent<ParticleSystem>();
    ps->sprite = sprites::kStrip;
    ps->simulationSpace = engine::ParticleSpace::World;
    ps->duration = 0.3f;
    ps->bursts = {{0, 90}};
    ps->emitBox = {spread * 0.3f, 0.2f, spread * 0.3f};
    ps->direction = engine::Vector3::up();
    ps->spreadAngle = 40;
    // Launch speed and gravity both grow with `spread`, so the height of the burst grows in
    // proportion to it. With the default 2, strips start at 6 to 10 units a second against a
    // gravity of 6, and the fastest would climb about 100 / 12 = 8.3 units if there were no drag.
    ps->startSpeed = {spread * 3.f, spread * 5.f};
    ps->gravity = spread * 3.f;
    ps->drag = 1.2f;
    ps->startLifetime = {2.2f, 3.2f};
    ps->startSize = {0.1f * spread, 0.16f * spread};
    ps->startRotation = {0, 360};
    ps->angularVelocity = {-540, 540};
    ps->startColors = PaperColours();
    ps->colorOverLifetime = FadeAtEnd();
    return ps;
}

}  // namespace scenes
