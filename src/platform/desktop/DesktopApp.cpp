/// @file DesktopApp.cpp
#include "platform/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/desktop/ClipRecipes.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/DriverMemory.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/desktop/RendererChoice.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/WindowHaptics.h"
#include "platform/desktop/WindowSize.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/OutputFile.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/Key.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/media/Haptics.h"
#include "platform/engine/ui/Canvas.h"

namespace desktop {
namespace {

/// The key that saves a picture of the window into the current folder.
constexpr engine::Key kScreenshotKey = engine::Key::F12;

/// A frame longer than this (a breakpoint, a dragged window) is cut short so
/// the game does not jump ahead.
constexpr double kMaxFrameSeconds = 0.1;

// Declared first in RunWindow and so destroyed last, after the window, the renderer and the mixer
// that depend on SDL. The subsystems are given back only if starting them succeeded.
struct SdlVideo {
    bool ok = false;
    SdlVideo() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlVideo() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // With nothing else of SDL in use, let it release what it holds
        // process-wide (its D-Bus connection among them).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
};

// The window's owner is declared before the renderer's in RunWindow, so the renderer is destroyed
// first, while its window still exists.
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// Works on keycodes, so letters follow the player's keyboard layout. The three ranges are mapped
// by offset (SDLK_c becomes Key::A + 2), which needs the engine's letters, digits and function
// keys to be consecutive and in the same order. A key not listed here gives nullopt and is ignored
// by the caller.
std::optional<engine::Key> ToEngineKey(SDL_Keycode key) {
    using engine::Key;
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        default:
            return std::nullopt;
    }
}

/// Everything the loop needs to turn window events into engine input.
class EventPump {
public:
    EventPump(SDL_Window* window, SDL_Renderer* renderer, engine::Input& input)
        : window_(window), renderer_(renderer), input_(input) {}

    /// Recomputes the drawable size and the letterboxed viewport.
    void UpdateLayout() {
        // The output size is in pixels and the window size in points. The two differ on high-DPI
        // screens, and FromPoints needs both.
        SDL_GetRendererOutputSize(renderer_, &drawable_.w, &drawable_.h);
        SDL_GetWindowSize(window_, &points_.w, &points_.h);
        const ViewportRect v = LetterboxViewport(drawable_.w, drawable_.h);
        viewport_ = {v.x, v.y, v.w, v.h};
    }
    const SDL_Rect& drawable() const { return drawable_; }
    const SDL_Rect& viewport() const { return viewport_; }

    bool quit = false;
    bool screenshotKey = false;
    /// Focus gained (true) or lost (false), in the order the window saw them.
    std::vector<bool> focusChanges;
    /// The player (or the window manager for them) resized the window.
    bool resized = false;

    // Empties the whole queue, so the engine sees all input that has arrived before its next step.
    void Poll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }

private:
    /// Window points (mouse) to engine screen pixels: the drawable may be
    /// larger on high-DPI screens, and the engine's y points up from the
    /// bottom of the viewport.
    engine::Vector2 FromPoints(float x, float y) const {
        // For a window 800 points wide with a drawable of 1600 pixels, mouse x = 400 becomes pixel
        // 800. A window with no size falls back to a scale of 1 instead of dividing by zero.
        const float sx =
            points_.w > 0 ? static_cast<float>(drawable_.w) / static_cast<float>(points_.w) : 1.f;
        const float sy =
            points_.h > 0 ? static_cast<float>(drawable_.h) / static_cast<float>(points_.h) : 1.f;
        return FromPixels(x * sx, y * sy);
    }
    // Moves the origin to the viewport's bottom-left corner and flips y. With a viewport at y = 0
    // and 1000 pixels high, window y = 100 becomes 900. Points in the bars beside the viewport
    // come out negative or beyond its size; they are not clamped.
    engine::Vector2 FromPixels(float x, float y) const {
        return {x - static_cast<float>(viewport_.x),
                static_cast<float>(viewport_.y + viewport_.h) - y};
    }
    // SDL gives finger positions as fractions of the window, so they scale straight to drawable
    // pixels and skip the points step.
    engine::Vector2 FromFinger(float nx, float ny) const {
        return FromPixels(nx * static_cast<float>(drawable_.w),
                          ny * static_cast<float>(drawable_.h));
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED comes with every change of size, RESIZED only when the user or the
                // window manager caused it. The layout is updated at once, so that later events in
                // the same queue are converted with the new size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateLayout();
                if (e.window.event == SDL_WINDOWEVENT_RESIZED) resized = true;
                // A replayed script owns focus (its focus actions), so the
                // desktop's own focus changes cannot make a replay differ.
                if (!input_.scriptPlaying() && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
                    focusChanges.push_back(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The mouse and a finger share one pointer, and whichever goes down first keeps it
                // until it is released. Mouse events that SDL makes up from touches are skipped,
                // or a tap would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    finger_)
                    break;
                mouseHeld_ = true;
                input_.InjectPointerDown(
                    FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Moves are passed on only while the button is held, so the engine gets no hover
                // movement from here.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
                input_.InjectPointerMove(
                    FromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only if its press was passed on, which keeps the engine's downs
                // and ups in pairs.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !mouseHeld_)
                    break;
                mouseHeld_ = false;
                input_.InjectPointerUp(
                    FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                // One finger plays, as on a phone; a second one is ignored.
                if (finger_ || mouseHeld_) break;
                // The id is kept so that moves and releases of other fingers can be told apart and
                // ignored until this one lifts.
                finger_ = e.tfinger.fingerId;
                input_.InjectPointerDown(FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (finger_ && *finger_ == e.tfinger.fingerId)
                    input_.InjectPointerMove(FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (finger_ && *finger_ == e.tfinger.fingerId) {
                    // Frees the pointer, so the next finger or mouse press can take it.
                    finger_.reset();
                    input_.InjectPointerUp(FromFinger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system repeats a held key; dropping the repeats leaves one down and one up
                // for each press.
                if (e.key.repeat) break;
                // F12 too goes to the engine: the loop takes the picture when
                // the engine sees it, whether a person or a script pressed it.
                if (auto key = ToEngineKey(e.key.keysym.sym)) {
                    if (e.type == SDL_KEYDOWN)
                        input_.InjectKeyDown(*key);
                    else
                        input_.InjectKeyUp(*key);
                }
                break;
            }
            default:
                break;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    engine::Input& input_;
    SDL_Rect drawable_{0, 0, 1, 1};
    SDL_Rect points_{0, 0, 1, 1};
    SDL_Rect viewport_{0, 0, 1, 1};
    bool mouseHeld_ = false;
    std::optional<SDL_FingerID> finger_;
};

/// Waits out the rest of the frame so the game runs at its target rate.
void Pace(Uint64 frameStart, int targetFps) {
    // A target of zero or less means no limit, so the frame is not held back.
    if (targetFps <= 0) return;
    const double budget = 1.0 / targetFps;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        const double left = budget - spent;
        if (left <= 0) return;
        // Sleeps for most of the wait and spins through the last 2 ms, since a sleep may overrun.
        // With 10.5 ms left it sleeps 9 ms, then checks the clock again.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
}

/// Longest tail of effects the sound report waits for (the longest effect
/// clip is a few seconds; a looping one would never end).
constexpr double kSoundReportDrainSeconds = 3;

/// Without a sound device the report says so and lists nothing as heard.
bool WriteSoundReport(const MixerAudio* mixer, const std::string& file) {
    // Clips started in the last frames are still being mixed: let them end.
    if (mixer) mixer->WaitForEffects(kSoundReportDrainSeconds);
    // WriteOutputFile answers with an error text, and an empty one means the file was written.
    const std::string error = engine::WriteOutputFile(
        file, mixer ? mixer->HeardReport() : std::string("# no sound device: nothing was heard\n"));
    if (error.empty()) return true;
    engine::Log::Error("Window: the sound report was not saved: " + error);
    return false;
}

}  // namespace

// Fits the largest area with the canvas's proportions into the window and centres it. A window
// that is too wide gets bars left and right, otherwise the width is kept and the bars are above
// and below. For a canvas twice as high as wide, a 1000 x 1000 window would give a 500 x 1000
// viewport at x = 250.
ViewportRect LetterboxViewport(int width, int height) {
    const float aspect = engine::kCanvasReferenceSize.x / engine::kCanvasReferenceSize.y;
    int w = width, h = height;
    if (static_cast<float>(width) > static_cast<float>(height) * aspect)
        w = static_cast<int>(std::lround(static_cast<float>(height) * aspect));
    else
        h = static_cast<int>(std::lround(static_cast<float>(width) / aspect));
    // A window with no area still gets a viewport of one pixel, so later code can divide by its
    // size.
    w = std::max(1, w);
    h = std::max(1, h);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

int RunWindow(engine::Engine& engine, const WindowOptions& options) {
    // The script is read before SDL starts, so a bad one ends the run without a window ever
    // opening.
    std::optional<engine::InputScript> script;
    if (!options.inputScript.empty()) {
        engine::InputScriptResult loaded = engine::LoadInputScript(options.inputScript);
        if (!loaded.ok()) {
            engine::Log::Error(
                "Window: input script " + options.inputScript + " refused: " +
                (loaded.error ? loaded.error->ToString() : std::string("unreadable")));
            return kWindowBadScript;
        }
        script = std::move(loaded.script);
    }

    // Hints come before the calls that read them. The first asks for linear filtering of textures
    // created later. The two touch hints stop SDL from turning touches into mouse events and back,
    // which would deliver one press twice. The last asks X11 window managers to keep compositing.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    SdlVideo video;
    if (!video.ok) {
        engine::Log::Error(std::string("Window: no video (") + SDL_GetError() + ")");
        return kWindowFailed;
    }
    SDL_Rect usable{0, 0, 0, 0};
    // If the display cannot tell its usable area, zeros are passed on and opening the window goes
    // ahead.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize opening =
        ChooseWindowSize({options.width, options.height},
                         options.sizeFile.empty() ? std::nullopt : ReadWindowSize(options.sizeFile),
                         {usable.w, usable.h});
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.width,
        opening.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        engine::Log::Error(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
        return kWindowFailed;
    }
    SDL_SetWindowMinimumSize(window.get(), 180, 320);
    // Waiting for the display would slow an unpaced run, so `unpaced` overrides `vsync`.
    const Uint32 flags = options.vsync && !options.unpaced ? SDL_RENDERER_PRESENTVSYNC : 0;
    const RendererChoice choice = CreateRenderer(window.get(), flags, options.renderDriver);
    // Takes over the raw pointer from `choice`, whose other fields are still read further down.
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdlRenderer(choice.renderer);
    if (!sdlRenderer) {
        engine::Log::Error(std::string("Window: cannot create a renderer (") + SDL_GetError() +
                           ")");
        return kWindowFailed;
    }
    engine::Log::Info(std::string(kRendererLogPrefix) + Describe(choice));
    // Loading the driver ran the compiler's start-up code all over its
    // library; the first compile maps back only what it uses.
    ReleaseCompilerCode();

    // The mixer may be null, either because audio is off or because Open gave none. The game then
    // runs without it, and the sound report says so. The scope is declared after the mixer, so it
    // ends before the mixer is destroyed.
    std::unique_ptr<MixerAudio> mixer = options.audio ? MixerAudio::Open() : nullptr;
    std::optional<engine::AudioBackendScope> audioScope;
    if (mixer) audioScope.emplace(*mixer);
    // Comes after the scope is in place, so that the music goes to this mixer.
    if (options.music) engine::Audio::PlayMusic(kBackgroundMusicClip, 0.6f);
    WindowHaptics haptics;
    engine::HapticsBackendScope hapticsScope(haptics);

    DesktopRenderer renderer(sdlRenderer.get());
    renderer.SetHaptics(&haptics);
    renderer.SetFrameKept(choice.keepsFrame);
    // The engine outlives this function but the renderer does not. The guard below puts the
    // earlier one back on every way out, and being declared after `renderer` it runs before that
    // is destroyed.
    engine::RenderBackend* previousRenderer = engine.renderer();
    engine.SetRenderer(&renderer);
    struct RestoreRenderer {
        engine::Engine& engine;
        engine::RenderBackend* previous;
        ~RestoreRenderer() { engine.SetRenderer(previous); }
    } restoreRenderer{engine, previousRenderer};

    MemoryReleaseSchedule memoryRelease;
    // The listener holds a reference to the local `memoryRelease`, so it must be removed before
    // that goes away. The guard below does this on return.
    const int sceneListener =
        engine.scenes().AddSceneLoadedListener([&](const auto&) { memoryRelease.SceneLoaded(); });
    struct RemoveListener {
        engine::SceneManager& scenes;
        int id;
        ~RemoveListener() { scenes.RemoveSceneLoadedListener(id); }
    } removeListener{engine.scenes(), sceneListener};

    EventPump pump(window.get(), sdlRenderer.get(), engine.input());
    // Positions are converted with these sizes, so they have to be real before the first Poll.
    pump.UpdateLayout();
    if (script) engine.input().PlayScript(std::move(*script));

    std::size_t nextShot = 0;
    int result = kWindowOk;
    // Starts as true, so the focus event a new window usually gets is not reported to the game as
    // a change.
    bool hasFocus = true;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!pump.quit && !engine.quitRequested()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        pump.Poll();
        if (pump.quit) break;
        // The list is swapped out before it is walked, which leaves the pump's own list empty for
        // the next Poll. Only real changes are sent on, each in its turn.
        for (bool focus : std::exchange(pump.focusChanges, {}))
            if (focus != hasFocus) engine.SendApplicationFocus(hasFocus = focus);
        // Measured again on every frame, so a change that came without a size event is still
        // picked up before drawing.
        pump.UpdateLayout();
        // The engine's screen is the viewport alone, without the bars, which matches the
        // coordinates EventPump hands it.
        engine::Screen::SetSize(pump.viewport().w, pump.viewport().h);
        renderer.SetViewport(pump.drawable(), pump.viewport());

        // With `fixedStep` each frame advances the same amount however long it took, so a run can
        // be repeated. Otherwise the measured time is used up to the cap: after a pause of 0.5 s
        // the game moves on by 0.1 s.
        double dt = engine.options().fixedFrameTime;
        if (!options.fixedStep)
            dt = std::min(kMaxFrameSeconds, static_cast<double>(frameStart - last) / freq);
        last = frameStart;
        engine.Step(dt);
        // A false answer ends the run, but only after this frame has been captured and presented.
        const bool goOn = !options.afterFrame || options.afterFrame();

        // Screenshots read the frame just drawn, before it is presented.
        const double now = engine.time().scriptTime();
        // Several pictures may be due in one frame, hence a loop. It looks only at the next entry,
        // so the list must be in order of time. The small allowance covers rounding when many
        // steps add up to just under the asked time. A failed picture is not tried again; it makes
        // the run's result a failure.
        while (nextShot < options.screenshots.size() &&
               now + 1e-9 >= options.screenshots[nextShot].after) {
            if (!SaveScreenshot(sdlRenderer.get(), options.screenshots[nextShot].file))
                result = kWindowFailed;
            ++nextShot;
        }
        // A picture taken by key is a convenience for the player: its failure does not change the
        // result, unlike those asked for in the options.
        if (engine.input().GetKeyDown(kScreenshotKey))
            SaveScreenshot(sdlRenderer.get(), DefaultScreenshotName());
        SDL_RenderPresent(sdlRenderer.get());
        if (memoryRelease.AfterFrame()) {
            ReleaseCompilerCode();
            ReleaseFreeHeap();
        }

        if (options.closeAfterScreenshots && !options.screenshots.empty() &&
            nextShot == options.screenshots.size())
            break;
        // A negative `quitAfter` means no time limit.
        if (options.quitAfter >= 0 && now + 1e-9 >= options.quitAfter) break;
        if (!goOn) break;
        // Only a fixed step together with `unpaced` runs flat out. In real time an unpaced run
        // drops vsync but still keeps to the target rate.
        if (!(options.fixedStep && options.unpaced))
            Pace(frameStart, engine.time().targetFrameRate);
    }
    // Reached from every way out of the loop, while the renderer and the audio are still in place.
    engine.SendApplicationQuit();
    // Pictures whose time never came are logged one by one and fail the run, so an early close
    // does not pass as success.
    for (; nextShot < options.screenshots.size(); ++nextShot) {
        const TimedScreenshot& missed = options.screenshots[nextShot];
        engine::Log::Error("Window: closed before the screenshot " + missed.file + " at " +
                           std::to_string(missed.after) + " s");
        result = kWindowFailed;
    }
    // The size the player chose by resizing is where the next game opens.
    if (pump.resized && !options.sizeFile.empty()) {
        WindowSize chosen;
        // Read in window points, the same unit SDL_CreateWindow takes, so the saved size is right
        // on high-DPI screens too.
        SDL_GetWindowSize(window.get(), &chosen.width, &chosen.height);
        WriteWindowSize(options.sizeFile, chosen);
    }
    // Comes before the report is written, and both need the mixer, which lives until the function
    // returns.
    engine::Audio::StopMusic();
    if (!options.soundReport.empty() && !WriteSoundReport(mixer.get(), options.soundReport))
        result = kWindowFailed;
    return result;
}

}  // namespace desktop
