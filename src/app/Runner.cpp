/// @file Runner.cpp
#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderBackend.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceDump.h"
#include "platform/prefs/SqlitePreferenceStore.h"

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
    engine::DataFolderResult folder = engine::LocateDataFolder(options.dataDir);
    if (!folder.ok()) {
        std::fprintf(stderr, "tilecairn: %s\n", folder.error.c_str());
        return 1;
    }
    auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(folder.path));
    if (!opened.ok()) {
        std::fprintf(stderr, "tilecairn: cannot open the preference store: %s\n",
                     opened.message.c_str());
        return 1;
    }
    if (opened.status == engine::SqlitePreferenceStore::OpenStatus::Recovered)
        std::fprintf(stderr, "tilecairn: the preference store was damaged; kept it as %s\n",
                     opened.movedAside.c_str());
    if (options.prefsDump) {
        std::printf("%s\n", engine::DumpPreferencesJson(*opened.store).c_str());
        return 0;
    }
    engine::PlayerPrefs::SetStore(opened.store.get());
    struct Uninstall {
        ~Uninstall() { engine::PlayerPrefs::SetStore(nullptr); }
    } uninstall;

    if (!options.headless && !HasDisplay())
        std::printf("tilecairn: no display found, running headless\n");
    return RunHeadless(options);
}

}  // namespace app
