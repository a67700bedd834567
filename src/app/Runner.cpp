/// @file Runner.cpp
#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderBackend.h"

namespace app {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

namespace {

int RunHeadless(const Options& options) {
    engine::Log::SetConsole(false);
    engine::LogCapture capture;
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engine::Engine engine(engineOptions);
    engine::NullRenderBackend renderer;
    engine.SetRenderer(&renderer);

    engine.Advance(options.runSeconds);

    std::printf("tilecairn headless run (seed %llu)\n",
                static_cast<unsigned long long>(options.seed));
    std::printf("  game time   %.2f s over %llu frames\n", engine.time().time,
                static_cast<unsigned long long>(engine.time().frameCount));
    std::printf("  scene       %s\n", engine.scenes().activeScene().name.empty()
                                          ? "(none registered)"
                                          : engine.scenes().activeScene().name.c_str());
    std::printf("  objects     %zu live, %llu drawn last frame\n", engine.world().ObjectCount(),
                static_cast<unsigned long long>(renderer.lastActiveObjects()));
    std::printf("  log lines   %zu\n", capture.Entries().size());
    return 0;
}

}  // namespace

int Run(const Options& options) {
    if (!options.headless && !HasDisplay())
        std::printf("tilecairn: no display found, running headless\n");
    return RunHeadless(options);
}

}  // namespace app
