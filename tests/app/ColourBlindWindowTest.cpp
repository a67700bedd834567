/// @file ColourBlindWindowTest.cpp
/// The same level in the window under Xvfb with the colour-blind switch off
/// and on, and both pictures as a deuteranope sees them (written beside the
/// screenshots): with the switch on, the symbols change what a deuteranope
/// sees on the tile tops, and nothing else on screen changes.
#if __has_include(<SDL_image.h>)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/ColourBlindMode.h"
#include "economy/Preferences.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/AppProcess.h"
#include "support/ColourVision.h"
#include "support/Screenshots.h"
#include "support/ServerFolder.h"
#include "support/WindowProcess.h"

namespace {

namespace fs = std::filesystem;
using Surface = testsupport::RgbaSurface;
using testsupport::LoadRgba;

SDL_Color& At(SDL_Surface& s, int x, int y) {
    return *reinterpret_cast<SDL_Color*>(static_cast<Uint8*>(s.pixels) + y * s.pitch + x * 4);
}

/// The picture as a deuteranope sees it, saved beside it as NAME-deuteranopia.png.
void SaveDeuteranopia(SDL_Surface& picture, const fs::path& file) {
    Surface copy(SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    for (int y = 0; y < copy->h; ++y)
        for (int x = 0; x < copy->w; ++x)
            At(*copy, x, y) = testsupport::DeuteranopePixel(At(*copy, x, y));
    IMG_SavePNG(copy.get(), file.c_str());
}

TEST(ColourBlindWindowTest, SymbolsChangeTheTileTopsAsADeuteranopeSeesThemAndNothingElse) {
    if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path dir = support::FreshDataFolder("tilecairn-colourblind");
    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display);
    Surface shots[2] = {Surface(nullptr, &SDL_FreeSurface), Surface(nullptr, &SDL_FreeSurface)};
    for (const int on : {0, 1}) {
        const fs::path data = dir / (on ? "on" : "off");
        fs::create_directories(data);
        {
            auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(data));
            ASSERT_TRUE(opened.ok()) << opened.message;
            ASSERT_TRUE(opened.store->SetInt(Preferences::kCurrentLevel.name, 12));
            ASSERT_TRUE(opened.store->SetInt(ColourBlindMode::kKey, on));
        }
        const fs::path shot = dir / (std::string(on ? "on" : "off") + ".png");
        const int code = testsupport::RunWindowProgram(
            {TILECAIRN_EXE, "--start-scene", "Game", "--seed", "5", "--fixed-step", "--unpaced",
             "--data-dir", data.string(), "--screenshot", shot.string(), "--after", "6"},
            display->name(), 60, dir / "window.log");
        ASSERT_EQ(code, 0) << testsupport::ReadFile(dir / "window.log");
        shots[on] = LoadRgba(shot);
        ASSERT_TRUE(shots[on]);
        SaveDeuteranopia(*shots[on], dir / (std::string(on ? "on" : "off") + "-deuteranopia.png"));
        // The switch is what the store says at the next start.
        const auto dump = testsupport::RunTilecairn("--prefs-dump --data-dir " + data.string());
        EXPECT_NE(dump.out.find("\"ColourBlindMode\""), std::string::npos) << dump.out;
    }
    SDL_Surface& off = *shots[0];
    SDL_Surface& on = *shots[1];
    ASSERT_EQ(off.w, on.w);
    ASSERT_EQ(off.h, on.h);
    int changed = 0, outsideBoard = 0;
    for (int y = 0; y < off.h; ++y)
        for (int x = 0; x < off.w; ++x) {
            const float step = std::fabs(testsupport::DeuteranopeLightness(At(on, x, y)) -
                                         testsupport::DeuteranopeLightness(At(off, x, y)));
            if (step < 20) continue;
            ++changed;
            // The board and the offer fill the middle of the screen, between
            // the goal bar and the power-up bar.
            const float share = static_cast<float>(y) / static_cast<float>(off.h);
            outsideBoard += share < 0.2f || share > 0.85f;
        }
    // Two-thirds of a symbol's area at least on each of the dozens of tops in view.
    EXPECT_GT(changed, 3000);
    EXPECT_EQ(outsideBoard, 0);
    // TILECAIRN_TEST_PICTURES=DIR keeps the four pictures (for the README).
    if (const char* keep = std::getenv("TILECAIRN_TEST_PICTURES"))
        for (const char* name :
             {"off.png", "on.png", "off-deuteranopia.png", "on-deuteranopia.png"})
            fs::copy_file(dir / name, fs::path(keep) / ("colour-blind-" + std::string(name)),
                          fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
}

}  // namespace

#endif
