/// @file WindowAdsTest.cpp
/// Test ads in the real window under Xvfb: an interstitial after a won
/// level fills the screen until the replayed script closes it, and a banner
/// shown from the developer's ads panel sits at the foot of the screen.
#if __has_include(<SDL_image.h>)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/Preferences.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/AppProcess.h"
#include "support/WindowProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kTolerance = 16;
/// Scripts place the pointer in canvas units.
constexpr double kCanvasWidth = 1080, kCanvasHeight = 1920;

struct Shot {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, &SDL_FreeSurface};
    explicit Shot(const fs::path& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(raw);
        }
    }
    bool ok() const { return surface && surface->w == kWidth && surface->h == kHeight; }
    /// The pixel at a screen point, origin bottom-left as the scripts have it.
    SDL_Color At(int x, int y) const {
        x = std::clamp(x, 0, surface->w - 1);
        y = std::clamp(surface->h - 1 - y, 0, surface->h - 1);
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    bool Is(int x, int y, int r, int g, int b) const {
        const SDL_Color c = At(x, y);
        return std::abs(c.r - r) <= kTolerance && std::abs(c.g - g) <= kTolerance &&
               std::abs(c.b - b) <= kTolerance;
    }
};

// The ad screen's colours (AdOverlay.cpp), as the window draws them.
constexpr int kBackdrop[] = {18, 20, 31};
constexpr int kBannerStrip[] = {36, 41, 56};

/// A data folder whose store says the player is on `level`.
void StoreLevel(const fs::path& dir, int level) {
    fs::create_directories(dir);
    auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(dir));
    ASSERT_TRUE(opened.ok()) << opened.message;
    ASSERT_TRUE(opened.store->SetInt(Preferences::kCurrentLevel.name, level));
}

/// The shipped ads configuration with `change`, as the remote copy of `dir`.
void ServeAdsConfig(const fs::path& dir, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream shipped(fs::path(TILECAIRN_ASSETS) / "AdsConfig.json");
    nlohmann::json config = nlohmann::json::parse(shipped);
    change(config);
    fs::create_directories(dir / "server" / "firebase");
    std::ofstream(dir / "server" / "firebase" / "AdsConfig") << config.dump();
}

class WindowAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() /
               ("tilecairn-window-ads-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_, ec);
    }
    /// The window on the fixed step, replaying `script`, with `extra` options.
    int RunWindow(const fs::path& data, const fs::path& script, std::vector<std::string> extra) {
        auto display = desktop::VirtualDisplay::Start();
        if (!display) return -2;
        std::vector<std::string> args = {
            TILECAIRN_EXE, "--start-scene", "Game",      "--data-dir",     data.string(),  "--seed",
            "36",          "--fixed-step",  "--unpaced", "--input-script", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunWindowProgram(args, display->name(), 240, dir_ / "window.log");
    }
    fs::path dir_;
};

TEST_F(WindowAdsTest, AnInterstitialAfterAWonLevelFillsTheScreenUntilTheScriptClosesIt) {
    // From level 1, with no wait between interstitials: the bot plays two
    // levels headless and writes what it did; the interstitial after the
    // first is closed by its recorded tap.
    for (const char* folder : {"solver", "window"}) {
        StoreLevel(dir_ / folder, 1);
        ServeAdsConfig(dir_ / folder, [](nlohmann::json& config) {
            config["Configs"]["Config"]["SDK_adTimerInter"] = 0;
        });
    }
    const fs::path script = dir_ / "two.script";
    ASSERT_EQ(testsupport::RunWindowProgram(
                  {TILECAIRN_EXE, "--start-scene", "Game", "--headless", "--autoplay", "--levels",
                   "2", "--seed", "36", "--data-dir", (dir_ / "solver").string(), "--record-script",
                   script.string()},
                  "", 120, dir_ / "solver.log"),
              0);
    // The recorded close: a tap at the close button's corner, near the top.
    std::ifstream in(script);
    std::string line;
    double closedAt = 0, x = 0, y = 0;
    while (std::getline(in, line)) {
        double at = 0, tx = 0, ty = 0;
        char action[8] = {};
        if (std::sscanf(line.c_str(), "%lf %7s %lf %lf", &at, action, &tx, &ty) == 4 &&
            std::string(action) == "down" && ty > kCanvasHeight * 0.85 && tx > kCanvasWidth * 0.8) {
            closedAt = at, x = tx * kWidth / kCanvasWidth, y = ty * kHeight / kCanvasHeight;
            break;
        }
    }
    ASSERT_GT(closedAt, 0) << "the bot closed no interstitial:\n" << testsupport::ReadFile(script);

    const fs::path up = dir_ / "ad.png", gone = dir_ / "after.png";
    ASSERT_EQ(RunWindow(dir_ / "window", script,
                        {"--screenshot", up.string(), "--after", std::to_string(closedAt - 1.0),
                         "--screenshot", gone.string(), "--after", std::to_string(closedAt + 1.0)}),
              0)
        << testsupport::ReadFile(dir_ / "window.log");
    const Shot ad(up), after(gone);
    ASSERT_TRUE(ad.ok() && after.ok());
    EXPECT_TRUE(ad.Is(40, 120, kBackdrop[0], kBackdrop[1], kBackdrop[2]))
        << "the ad covers the game";
    EXPECT_FALSE(ad.Is(static_cast<int>(x), static_cast<int>(y), 230, 230, 235))
        << "a second before the script's tap its close button is not up yet";
    EXPECT_FALSE(after.Is(40, 120, kBackdrop[0], kBackdrop[1], kBackdrop[2]))
        << "closed, the game shows again";
}

TEST_F(WindowAdsTest, ABannerShownFromTheDevelopersPanelSitsAtTheFootOfTheScreen) {
    // Banners from the first session on, served as the remote copy.
    ServeAdsConfig(dir_ / "data", [](nlohmann::json& config) {
        config["BannerAds"]["SimpleBanner"]["StartFromSession"] = 1;
    });
    // The panel's "Show banner" button, then the panel put away.
    const fs::path script = dir_ / "banner.script";
    std::ofstream(script) << "1.0 key A\n"
                             "2.0 down 540 1062\n"
                             "2.0 up 540 1062\n"
                             "2.5 key A\n";
    const fs::path shot = dir_ / "banner.png";
    ASSERT_EQ(
        RunWindow(dir_ / "data", script, {"--dev", "--screenshot", shot.string(), "--after", "5"}),
        0)
        << testsupport::ReadFile(dir_ / "window.log");
    const Shot banner(shot);
    ASSERT_TRUE(banner.ok());
    EXPECT_TRUE(banner.Is(60, 10, kBannerStrip[0], kBannerStrip[1], kBannerStrip[2]))
        << "the strip at the foot";
    EXPECT_FALSE(banner.Is(60, 200, kBannerStrip[0], kBannerStrip[1], kBannerStrip[2]))
        << "and only there";
}

}  // namespace

#endif
