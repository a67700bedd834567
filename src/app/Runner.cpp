/// @file Runner.cpp
#include "app/Runner.h"

#include "app/Autoplay.h"
#include "app/TextTrace.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "board/TilesHolder.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceDump.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/ServicesClock.h"
#include "platform/sdk/StandIn.h"
#include "scenes/Scenes.h"
#include "scenes/SplashScene.h"

#ifdef TILECAIRN_HAS_WINDOW
#include "platform/desktop/DesktopApp.h"
#endif

namespace app {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

namespace {

/// The seed of this run: the one asked for, or one from the clock so every
/// game a player starts is different.
std::uint64_t ChooseSeed(const Options& options) {
    if (options.seedGiven) return options.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

/// Registers the scenes and opens the first: the splash, or the scene
/// --start-scene names (opened directly, with the services made for it).
bool StartGame(engine::Engine& engine, const Options& options) {
    TextTrace::Install(engine.world(), options.traceTexts);
    RegisterGameScenes(engine.scenes());
    // A script's network actions move the reachability stand-in.
    engine.input().SetNetworkHandler([](bool on) { sdk::Reachability::Force(on); });
    const std::string first =
        options.startScene.empty() ? std::string(scenes::kSplashSceneName) : options.startScene;
    if (scenes::OpenFirstScene(engine.scenes(), first)) return true;
    std::fprintf(stderr, "tilecairn: there is no scene named %s\n", first.c_str());
    return false;
}

int RunHeadless(const Options& options, std::uint64_t seed) {
    engine::Log::SetConsole(false);
    engine::LogCapture capture;
    engine::EngineOptions engineOptions;
    engineOptions.seed = seed;
    engine::Engine engine(engineOptions);
    engine::NullRenderBackend renderer;
    engine.SetRenderer(&renderer);
    if (!StartGame(engine, options)) return 2;
    if (!options.inputScript.empty()) {
        engine::InputScriptResult script = engine::LoadInputScript(options.inputScript);
        if (!script.ok()) {
            std::fprintf(stderr, "tilecairn: %s\n", script.error->ToString().c_str());
            return 2;
        }
        engine.input().PlayScript(*script.script);
    }

    engine.Advance(options.runSeconds);

    std::printf("tilecairn headless run (seed %llu)\n", static_cast<unsigned long long>(seed));
    std::printf("  game time   %.2f s over %llu frames\n", engine.time().time,
                static_cast<unsigned long long>(engine.time().frameCount));
    std::printf("  scene       %s\n", engine.scenes().activeScene().name.c_str());
    if (GameManager* game = GameManager::instance.get()) {
        const char* state = game->win ? "won" : (game->fail ? "failed" : "in play");
        std::printf("  level       %d, goal %d tiles, %s\n", game->levelNo, game->levelTarget,
                    state);
        std::printf("  board       %zu cells, %zu stacks standing\n", game->Tiles.size(),
                    engine.world().FindObjectsOfType<TilesHolder>().size());
    }
    std::printf("  objects     %zu live, %llu drawn last frame\n", engine.world().ObjectCount(),
                static_cast<unsigned long long>(renderer.lastActiveObjects()));
    std::printf("  log lines   %zu\n", capture.Entries().size());
    for (const auto& line : capture.Lines()) std::printf("    | %s\n", line.c_str());
    return 0;
}

#ifdef TILECAIRN_HAS_WINDOW
/// In the data folder: the window size the player chose.
constexpr const char* kWindowSizeFile = "window-size";

desktop::WindowOptions WindowFor(const Options& options) {
    desktop::WindowOptions window;
    window.fixedStep = options.fixedStep;
    window.inputScript = options.inputScript;
    window.unpaced = options.unpaced;
    window.soundReport = options.soundReport;
    window.sizeFile = (std::filesystem::path(options.dataDir) / kWindowSizeFile).string();
    for (const Options::Screenshot& shot : options.screenshots)
        window.screenshots.push_back({shot.file, shot.after});
    return window;
}
#endif

int RunWindowed(const Options& options, std::uint64_t seed) {
#ifdef TILECAIRN_HAS_WINDOW
    engine::EngineOptions engineOptions;
    engineOptions.seed = seed;
    engine::Engine engine(engineOptions);
    if (!StartGame(engine, options)) return 2;
    return desktop::RunWindow(engine, WindowFor(options));
#else
    (void)seed;
    std::printf("tilecairn: built without the desktop window, running headless\n");
    return RunHeadless(options, seed);
#endif
}

/// The bot playing in the window, at the speed a person watches it (or,
/// --unpaced, frame after fixed frame as fast as the window draws them).
int RunAutoplayWindowed(const Options& options, std::uint64_t seed,
                        const std::function<void(engine::Engine&)>& start) {
#ifdef TILECAIRN_HAS_WINDOW
    return RunAutoplay(options, seed, options.levels, start,
                       [&options](engine::Engine& engine, const std::function<bool()>& frame) {
                           desktop::WindowOptions window = WindowFor(options);
                           if (options.unpaced) window.fixedStep = true;
                           window.closeAfterScreenshots = false;
                           window.afterFrame = frame;
                           return desktop::RunWindow(engine, window);
                       });
#else
    return RunAutoplay(options, seed, options.levels, start);
#endif
}

/// Levels the bot plays when the game is started without a display.
constexpr int kDemoLevels = 3;

/// A data folder of its own for a run that must not touch the player's
/// saved game, removed with everything in it when the run ends.
class ThrowAwayFolder {
public:
    ThrowAwayFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "tilecairn-demo-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ThrowAwayFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ThrowAwayFolder(const ThrowAwayFolder&) = delete;
    ThrowAwayFolder& operator=(const ThrowAwayFolder&) = delete;
    /// Empty when no folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// Why the run is headless without being asked to be.
struct Fallback {
    bool noDisplay = false;  ///< the player wanted the window and there is none
    bool demo = false;       ///< ... and asked for nothing else: the bot shows the game
};

/// Plays what the options ask for on the installed store; the exit status.
int RunGame(const Options& options, Fallback fallback) {
    // Load and seed the saved progress before any scene reads it.
    Preferences::Instance();
    DevMode::SetEnabled(options.dev);
    const std::uint64_t seed = ChooseSeed(options);
    // The stand-ins answer from this run's server folder, with a generator
    // of their own, and every date of the services comes from one clock:
    // runs without the window count engine time from the start, so a seed
    // replays.
    sdk::StandIns::SetDataFolder(options.dataDir);
    sdk::StandIns::Seed(seed);
    const bool windowed = options.autoplay
                              ? !options.headless && HasDisplay()
                              : !fallback.demo && !options.headless && !fallback.noDisplay;
    sdk::ServicesClock::Install(
        windowed ? sdk::ServicesClock::Mode::Wall : sdk::ServicesClock::Mode::EngineTime,
        options.now.empty() ? std::nullopt : sdk::ServicesClock::Parse(options.now));
    // What the analytics stand-ins send goes to the data folder, timed on that clock.
    sdk::AnalyticsLog::Open(options.dataDir);
    struct UninstallServices {
        ~UninstallServices() {
            sdk::ServicesClock::Uninstall();
            sdk::StandIns::Reset();
        }
    } uninstallServices;

    const auto start = [&options](engine::Engine& engine) {
        if (!StartGame(engine, options)) engine.Quit();
    };
    if (options.autoplay && !options.headless && HasDisplay())
        return RunAutoplayWindowed(options, seed, start);
    if (options.autoplay) return RunAutoplay(options, seed, options.levels, start);
    if (fallback.demo) return RunAutoplay(options, seed, kDemoLevels, start);
    if (!options.headless && !fallback.noDisplay) return RunWindowed(options, seed);
    return RunHeadless(options, seed);
}

/// Opens the store, telling the player on stderr when it failed or had to be repaired.
std::unique_ptr<engine::SqlitePreferenceStore> OpenStore(
    const std::filesystem::path& file, const engine::SqlitePreferenceStore::Options& options) {
    auto opened = engine::SqlitePreferenceStore::Open(file, options);
    if (!opened.ok()) {
        std::fprintf(stderr, "tilecairn: cannot open the preference store: %s\n",
                     opened.message.c_str());
        return nullptr;
    }
    if (opened.status == engine::SqlitePreferenceStore::OpenStatus::Recovered)
        std::fprintf(stderr, "tilecairn: the preference store was damaged; kept it as %s\n",
                     opened.movedAside.c_str());
    return std::move(opened.store);
}

/// `--prefs-dump`: beside a running game the store is only looked at;
/// otherwise it is opened as a start would (a damaged one is kept aside).
/// Taking the lock for the moment of the dump keeps a game from starting
/// while the store is being repaired.
int DumpPreferences(const std::filesystem::path& folder) {
    const engine::DataFolderLock lock = engine::DataFolderLock::Acquire(folder);
    engine::SqlitePreferenceStore::Options storeOptions;
    // Without the lock (a game is running, or the folder is not ours to write) only look.
    storeOptions.readOnly = !lock.held();
    const std::filesystem::path file = engine::PreferenceFilePath(folder);
    if (storeOptions.readOnly && !std::filesystem::exists(file)) {
        std::printf("{}\n");
        return 0;
    }
    std::unique_ptr<engine::SqlitePreferenceStore> store = OpenStore(file, storeOptions);
    if (!store) return 1;
    std::printf("%s\n", engine::DumpPreferencesJson(*store).c_str());
    return 0;
}

/// The last word on saving: whatever is still held gets one more try, and a
/// run that ends with progress not on disk says which and fails.
int FinishSaving(engine::PreferenceStore& store, int status) {
    store.Save();
    const engine::UnsavedChanges unsaved = store.Unsaved();
    if (unsaved.empty()) return status;
    std::string keys;
    for (const std::string& key : unsaved.keys) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    std::fprintf(stderr, "tilecairn: progress was not saved (%s): %s\n",
                 unsaved.diskFull ? "the disk is full" : unsaved.reason.c_str(), keys.c_str());
    return status == 0 ? kExitUnsavedProgress : status;
}

}  // namespace

int Run(const Options& given) {
    // Started without a display and without asking for a headless run: the
    // player wanted the window, so what runs instead is a demonstration that
    // leaves their saved game alone (unless a data folder is named).
    Fallback fallback;
    fallback.noDisplay = !given.headless && !given.autoplay && !given.prefsDump && !HasDisplay();
    fallback.demo = fallback.noDisplay && given.inputScript.empty() && !given.secondsGiven;
    std::optional<ThrowAwayFolder> throwAway;
    Options options = given;
    if (fallback.noDisplay && options.dataDir.empty()) {
        throwAway.emplace();
        if (throwAway->path().empty()) {
            std::fprintf(stderr, "tilecairn: cannot make a throw-away data folder\n");
            return 1;
        }
        options.dataDir = throwAway->path();
    }
    if (fallback.noDisplay) {
        const std::string store =
            throwAway ? std::string("a throw-away store (your saved game is untouched)")
                      : "the store in " + options.dataDir;
        if (fallback.demo)
            std::printf(
                "tilecairn: no display found: a headless demonstration, the bot plays %d levels on "
                "%s\n",
                kDemoLevels, store.c_str());
        else
            std::printf("tilecairn: no display found, running headless on %s\n", store.c_str());
        std::fflush(stdout);
    }

    engine::DataFolderResult folder = engine::LocateDataFolder(options.dataDir);
    if (!folder.ok()) {
        std::fprintf(stderr, "tilecairn: %s\n", folder.error.c_str());
        return 1;
    }
    options.dataDir = folder.path.string();
    if (options.prefsDump) return DumpPreferences(folder.path);
    // Held until the process ends: one game per data folder.
    const engine::DataFolderLock lock = engine::DataFolderLock::Acquire(folder.path);
    if (lock.status() == engine::DataFolderLock::Status::Busy) {
        const std::string who =
            lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")" : "";
        std::fprintf(stderr, "tilecairn: the game is already running with the data folder %s%s\n",
                     folder.path.c_str(), who.c_str());
        return kExitAlreadyRunning;
    }
    if (!lock.held()) {
        std::fprintf(stderr, "tilecairn: %s\n", lock.error().c_str());
        return 1;
    }
    std::unique_ptr<engine::SqlitePreferenceStore> store =
        OpenStore(engine::PreferenceFilePath(folder.path), {});
    if (!store) return 1;
    engine::PlayerPrefs::SetStore(store.get());
    struct Uninstall {
        ~Uninstall() { engine::PlayerPrefs::SetStore(nullptr); }
    } uninstall;
    return FinishSaving(*store, RunGame(options, fallback));
}

}  // namespace app
