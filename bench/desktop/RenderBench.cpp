/// @file RenderBench.cpp
/// A drawn and presented frame of the game's busiest board (see
/// FullBoardLevel) in a 540 x 960 window on Xvfb, with each renderer a window
/// can get: OpenGL (Mesa's software rasteriser when there is no GPU) and SDL's
/// software renderer. The label names the one the window chooses.
///
/// "Moving" frames carry an offered stack across the board as a drag does:
/// the stack and what lies over it on screen are drawn afresh every frame.
/// "Turning" frames turn the camera a little, so the whole board is drawn
/// afresh; "Still" frames change nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/TilesHolder.h"
#include "common/FullBoardLevel.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/RendererChoice.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/physics/Camera.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr std::array<const char*, 2> kDrivers = {"opengl", "software"};

/// One window drawing the level with one renderer.
struct Window {
    SDL_Window* window = nullptr;
    desktop::RendererChoice choice;
    std::unique_ptr<desktop::DesktopRenderer> renderer;

    Window(const std::string& driver) {
        window = SDL_CreateWindow(("bench " + driver).c_str(), 0, 0, kWidth, kHeight, 0);
        if (!window) return;
        choice = desktop::CreateRenderer(window, 0, driver);
        if (!choice.renderer) return;
        renderer = std::make_unique<desktop::DesktopRenderer>(choice.renderer);
        renderer->SetViewport({0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight});
        renderer->SetFrameKept(choice.keepsFrame);
    }
    ~Window() {
        renderer.reset();
        if (choice.renderer) SDL_DestroyRenderer(choice.renderer);
        if (window) SDL_DestroyWindow(window);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

/// The display, the level and one window per renderer, made once.
struct Stage {
    std::unique_ptr<desktop::VirtualDisplay> display;
    bool video = false;
    std::unique_ptr<bench::FullBoardLevel> level;
    std::array<std::unique_ptr<Window>, kDrivers.size()> windows;
    std::string windowChoice;  ///< the driver a window without a request gets

    Stage() {
        const char* display_env = std::getenv("DISPLAY");
        if (!display_env || !*display_env) {
            display = desktop::VirtualDisplay::Start();
            if (!display) return;
            setenv("DISPLAY", display->name().c_str(), 1);
        }
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!video) return;
        {
            SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
            desktop::RendererChoice chosen = desktop::CreateRenderer(probe, 0, "");
            windowChoice = chosen.driver;
            if (chosen.renderer) SDL_DestroyRenderer(chosen.renderer);
            if (probe) SDL_DestroyWindow(probe);
        }
        level = std::make_unique<bench::FullBoardLevel>();
        engine::Screen::SetSize(kWidth, kHeight);
        for (std::size_t i = 0; i < kDrivers.size(); ++i) {
            windows[i] = std::make_unique<Window>(kDrivers[i]);
            if (!windows[i]->renderer) continue;
            for (int k = 0; k < 3; ++k) windows[i]->renderer->RenderFrame(level->engine());
        }
    }
    ~Stage() {
        for (auto& w : windows) w.reset();
        level.reset();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

/// An offered stack (not yet on a cell), carried round a circle over the board.
engine::Transform* DraggedStack(engine::Engine& engine) {
    for (TilesHolder* stack : engine.world().FindObjectsOfType<TilesHolder>())
        if (!stack->groundTile) return &stack->transform();
    return nullptr;
}

enum class Motion { Drag, Turn, None };

void RenderFrames(benchmark::State& state, std::size_t driver, Motion motion) {
    Stage& s = TheStage();
    Window* w = s.windows[driver].get();
    if (!w || !w->renderer) {
        state.SkipWithError((std::string("no window with ") + kDrivers[driver]).c_str());
        return;
    }
    engine::Transform* dragged = DraggedStack(s.level->engine());
    const engine::Vector3 home = dragged ? dragged->position() : engine::Vector3{};
    engine::Camera* camera = engine::Camera::main();
    const engine::Quaternion facing =
        camera ? camera->transform().rotation() : engine::Quaternion::identity();
    int frame = 0;
    for (auto _ : state) {
        const float a = 0.05f * static_cast<float>(++frame);
        if (motion == Motion::Drag && dragged)
            dragged->SetPosition({2.5f * std::cos(a), 1.2f, 1.5f + 2.5f * std::sin(a)});
        if (motion == Motion::Turn && camera)
            camera->transform().SetRotation(engine::Quaternion::Euler(0, std::sin(a), 0) * facing);
        w->renderer->RenderFrame(s.level->engine());
        SDL_RenderPresent(w->choice.renderer);
    }
    if (dragged) dragged->SetPosition(home);
    if (camera) camera->transform().SetRotation(facing);
    const desktop::FrameStats& stats = w->renderer->stats();
    state.counters["meshes"] = stats.meshes;
    state.counters["widgets"] = stats.widgets;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["hidden_faces"] = stats.hiddenFaces;
    const bool chosen = w->choice.driver == s.windowChoice;
    state.SetLabel(desktop::Describe(w->choice) + (w->choice.keepsFrame ? ", keeps frames" : "") +
                   (chosen ? ", the window's choice" : ""));
}

const bool registered = [] {
    for (std::size_t i = 0; i < kDrivers.size(); ++i)
        for (const Motion motion : {Motion::Drag, Motion::Turn, Motion::None}) {
            const char* kind = motion == Motion::Drag   ? "BM_FullBoardMoving/"
                               : motion == Motion::Turn ? "BM_FullBoardTurning/"
                                                        : "BM_FullBoardStill/";
            const std::string name = std::string(kind) + kDrivers[i];
            benchmark::RegisterBenchmark(
                name.c_str(),
                [i, motion](benchmark::State& state) { RenderFrames(state, i, motion); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    return true;
}();

}  // namespace
