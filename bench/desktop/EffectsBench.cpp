/// @file EffectsBench.cpp
/// What the effects add to a frame: the full board with the UI, drawn by the
/// software renderer into an off-screen surface, once with nothing playing
/// and once with the win confetti falling over it (about 180 particles).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop_demo/DemoScene.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/EffectTemplates.h"

namespace {

// Both benchmarks draw one shared stage, so its expensive setup runs once and stays outside the
// measured loops. The constructor stops early when SDL yields no surface or renderer, and Run then
// reports an error instead of drawing. Otherwise Run switches the confetti on or off, times
// rendering alone, reads the counters and puts the stage back for the next call.
struct EffectsStage {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, &SDL_FreeSurface};
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<desktop::DesktopRenderer> renderer;
    engine::GameObject* confetti = nullptr;

    EffectsStage() {
        engine::Log::SetConsole(false);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return;
        sdl = SDL_CreateSoftwareRenderer(surface.get());
        if (!sdl) return;
        engine = std::make_unique<engine::Engine>();
        renderer = std::make_unique<desktop::DesktopRenderer>(sdl);
        renderer->SetViewport({0, 0, 540, 960}, {0, 0, 540, 960});
        engine::Screen::SetSize(540, 960);
        desktop::BuildDemoScene(40, 10, true);
        auto* canvas = engine::GameObject::Create("Effects Canvas");
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
        confetti = engine::GameObject::Create("Confetti", canvas);
        engine::RectTransform::Of(*confetti).StretchToParent();
        scenes::AddScreenConfetti(*confetti);
        confetti->SetActive(false);
        engine->StepFrames(3);
    }
    // The desktop renderer draws through `sdl`, so it goes before SDL_DestroyRenderer. The surface
    // is a member and is freed after this body, once nothing draws into it.
    ~EffectsStage() {
        renderer.reset();
        engine.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    // Both early returns in the constructor come before `renderer` is made, so a null renderer
    // means the stage is incomplete and `confetti` is null too.
    bool ok() const { return renderer != nullptr; }
};

EffectsStage& Stage() {
    static EffectsStage stage;
    return stage;
}

void Run(benchmark::State& state, bool withConfetti) {
    EffectsStage& s = Stage();
    if (!s.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    s.confetti->SetActive(withConfetti);
    // Half a second in: the shower and both cannons in the air.
    if (withConfetti) s.engine->Advance(0.5);
    // The engine is not stepped between draws, so the particles hold still and each iteration
    // draws the same moment.
    for (auto _ : state) s.renderer->RenderFrame(*s.engine);
    // Counted before the systems are stopped below; systems on inactive objects are left out, so
    // the run without effects does not count the confetti.
    int particles = 0;
    for (const engine::ParticleSystem* p : engine::ParticleSystem::All())
        if (p->isActiveAndEnabled()) particles += p->particleCount();
    state.counters["particles"] = particles;
    state.counters["widgets"] = s.renderer->stats().widgets;
    // The next repetition starts from an empty sky.
    for (engine::ParticleSystem* p : engine::ParticleSystem::All()) p->Stop(true);
    s.confetti->SetActive(false);
}

void BM_OffscreenFullBoardNoEffects(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_OffscreenFullBoardNoEffects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_OffscreenFullBoardWithConfetti(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_OffscreenFullBoardWithConfetti)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
