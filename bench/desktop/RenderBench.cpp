/// @file RenderBench.cpp
/// One rendered frame of a full board (40 stacks of up to 10 tiles) with the
/// UI, in a 540 x 960 window on Xvfb with SDL's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/desktop_demo/DemoScene.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"

namespace {

/// The window, renderer and scene, made once for all benchmarks.
struct Stage {
    std::unique_ptr<desktop::VirtualDisplay> display;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<desktop::DesktopRenderer> renderer;
    bool ok = false;

    Stage() {
        engine::Log::SetConsole(false);
        const char* display_env = std::getenv("DISPLAY");
        if (!display_env || !*display_env) {
            display = desktop::VirtualDisplay::Start();
            if (!display) return;
            setenv("DISPLAY", display->name().c_str(), 1);
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, 540, 960, 0);
        if (!window) return;
        sdl = SDL_CreateRenderer(window, -1, 0);
        if (!sdl) return;
        engine = std::make_unique<engine::Engine>();
        renderer = std::make_unique<desktop::DesktopRenderer>(sdl);
        renderer->SetViewport({0, 0, 540, 960}, {0, 0, 540, 960});
        engine::Screen::SetSize(540, 960);
        desktop::BuildDemoScene(40, 10, true);
        engine->StepFrames(3);  // Start and first layouts
        for (int i = 0; i < 3; ++i) renderer->RenderFrame(*engine);
        ok = true;
    }
    ~Stage() {
        renderer.reset();
        engine.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_RenderFullBoardFrame(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.ok) {
        state.SkipWithError("no Xvfb window");
        return;
    }
    for (auto _ : state) {
        s.renderer->RenderFrame(*s.engine);
        SDL_RenderFlush(s.sdl);
    }
    state.counters["meshes"] = s.renderer->stats().meshes;
    state.counters["widgets"] = s.renderer->stats().widgets;
}
BENCHMARK(BM_RenderFullBoardFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RenderAndPresentFullBoardFrame(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.ok) {
        state.SkipWithError("no Xvfb window");
        return;
    }
    for (auto _ : state) {
        s.renderer->RenderFrame(*s.engine);
        SDL_RenderPresent(s.sdl);
    }
}
BENCHMARK(BM_RenderAndPresentFullBoardFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
