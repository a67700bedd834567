/// @file WindowLevelTest.cpp
/// The real executable in its window under Xvfb wins level 1: it replays
/// the input script our bot recorded for this seed (tests/app/data), and
/// its screenshots show the intro card, a held stack over its highlighted
/// cell, a cleared tile flying to the goal bar and the level-complete panel;
/// afterwards the store holds level 2.
///
/// The script is made ahead of time by the bot itself, headless on a
/// 540 x 960 screen: run this test with TILECAIRN_WRITE_LEVEL_SCRIPT=1 to
/// make it again (after a change to the level's rules or timings).
#if __has_include(<SDL_image.h>)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/WindowProcess.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/Preferences.h"
#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/desktop/WorldRenderer.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSeed = "36";
constexpr int kWidth = 540, kHeight = 960;
constexpr int kTolerance = 16;  // per channel, out of 255
/// The flying hexagons are shaded sprites: lighter inside than their colour.
constexpr int kSpriteTolerance = 40;

fs::path ScriptPath() {
    return fs::path(__FILE__).parent_path() / "data" / "level1-seed36.script";
}

/// A fresh data folder whose store says the player is on `level`.
void StoreLevel(const fs::path& dir, int level) {
    fs::create_directories(dir);
    auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(dir));
    ASSERT_TRUE(opened.ok()) << opened.message;
    ASSERT_TRUE(opened.store->SetInt(Preferences::kCurrentLevel.name, level));
}

int StoredLevel(const fs::path& dir) {
    auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(dir));
    return opened.ok() ? opened.store->GetInt(Preferences::kCurrentLevel.name, -1) : -1;
}


/// A "# moment NAME TIME [X Y [R G B]]" line the bot wrote: when to take a
/// screenshot, where to look and the colour expected there.
struct Moment {
    double at = 0;
    float x = 0, y = 0;
    engine::Color colour;
};

std::map<std::string, Moment> ReadMoments(const fs::path& script) {
    std::map<std::string, Moment> moments;
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, word, name;
        if (!(words >> hash >> word >> name) || hash != "#" || word != "moment") continue;
        Moment m;
        words >> m.at;
        int r = 0, g = 0, b = 0;
        if (words >> m.x >> m.y >> r >> g >> b)
            m.colour = {static_cast<float>(r) / 255, static_cast<float>(g) / 255,
                        static_cast<float>(b) / 255, 1};
        moments[name] = m;
    }
    return moments;
}

struct Png {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, &SDL_FreeSurface};

    explicit Png(const fs::path& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(raw);
        }
    }
    bool ok() const { return surface && surface->w == kWidth && surface->h == kHeight; }
    /// The pixel at a screen point (origin bottom-left, as the script has it).
    SDL_Color At(float sx, float sy) const {
        const int x = std::clamp(static_cast<int>(std::lround(sx)), 0, surface->w - 1);
        const int y = std::clamp(static_cast<int>(std::lround(surface->h - sy)), 0, surface->h - 1);
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

::testing::AssertionResult Shows(const Png& png, const Moment& m, const engine::Color& want,
                                 int tolerance = kTolerance) {
    const SDL_Color got = png.At(m.x, m.y);
    const SDL_Color w = desktop::ToSdlColor(want);
    if (std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance &&
        std::abs(got.b - w.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << m.x << ", " << m.y << ") rgb(" << int(got.r) << "," << int(got.g) << ","
           << int(got.b) << "), expected rgb(" << int(w.r) << "," << int(w.g) << "," << int(w.b)
           << ")";
}

class WindowLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() / ("tilecairn-window-level-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure() && !std::getenv("TILECAIRN_KEEP_SHOTS"))
            fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(WindowLevelTest, RecordedDropsWinLevelOneInTheWindowWithEveryStageOnScreen) {
    if (std::getenv("TILECAIRN_WRITE_LEVEL_SCRIPT")) {
        StoreLevel(dir_ / "solver", 1);
        ASSERT_EQ(testsupport::RunWindowProgram({TILECAIRN_EXE, "--headless", "--autoplay", "--levels", "1", "--seed",
                              kSeed, "--data-dir", (dir_ / "solver").string(), "--record-script",
                              ScriptPath().string()},
                             "", 120, dir_ / "solver.log"),
                  0)
            << "the bot could not record the level; see " << (dir_ / "solver.log");
    }
    const std::map<std::string, Moment> moments = ReadMoments(ScriptPath());
    for (const char* name : {"intro", "highlight", "flight", "win", "next"})
        ASSERT_TRUE(moments.count(name)) << "the script names no " << name << " moment";

    const fs::path data = dir_ / "data";
    StoreLevel(data, 1);
    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display) << "Xvfb did not start";
    std::vector<std::string> args = {
        TILECAIRN_EXE, "--data-dir",     data.string(),        "--seed", kSeed, "--fixed-step",
        "--unpaced",   "--input-script", ScriptPath().string()};
    for (const char* name : {"intro", "highlight", "flight", "win", "next"}) {
        args.push_back("--screenshot");
        args.push_back((dir_ / (std::string(name) + ".png")).string());
        args.push_back("--after");
        args.push_back(std::to_string(moments.at(name).at));
    }
    const int code = testsupport::RunWindowProgram(args, display->name(), 110, dir_ / "window.log");
    ASSERT_EQ(code, 0) << "the window run failed; its log is in " << (dir_ / "window.log");

    const Png intro(dir_ / "intro.png"), highlight(dir_ / "highlight.png"),
        flight(dir_ / "flight.png"), win(dir_ / "win.png");
    ASSERT_TRUE(intro.ok() && highlight.ok() && flight.ok() && win.ok())
        << "screenshots missing or not 540 x 960 in " << dir_;
    EXPECT_TRUE(Shows(intro, moments.at("intro"), moments.at("intro").colour)) << "intro card";
    // The cell is a prism drawn lit from above: its top shows the lit colour.
    const Moment& cell = moments.at("highlight");
    EXPECT_TRUE(
        Shows(highlight, cell, desktop::TopFaceCentreColour(desktop::Lighting{}, cell.colour)))
        << "highlighted cell under the held stack";
    EXPECT_TRUE(Shows(flight, moments.at("flight"), moments.at("flight").colour, kSpriteTolerance))
        << "cleared tile in flight";
    EXPECT_TRUE(Shows(win, moments.at("win"), moments.at("win").colour))
        << "level-complete panel's next button";
    EXPECT_EQ(StoredLevel(data), 2) << "winning level 1 stores level 2";
}

}  // namespace

#endif  // __has_include(<SDL_image.h>)
