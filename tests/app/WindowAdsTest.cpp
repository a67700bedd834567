/// @file WindowAdsTest.cpp
/// Test ads in the real window under Xvfb: an interstitial after a won
/// level fills the screen until the replayed script closes it; a rewarded
/// video watched to the end revives a lost level and one closed early
/// leaves it lost and the store as it was; and a banner shown from the
/// developer's ads panel sits at the foot of the game screen and of the menu.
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
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/Preferences.h"
#include "platform/desktop/VirtualDisplay.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/AppProcess.h"
#include "support/Screenshots.h"
#include "support/WindowChecks.h"
#include "support/WindowProcess.h"

namespace fs = std::filesystem;

namespace {

using testsupport::kChannelTolerance;
using testsupport::kWindowHeight;
using testsupport::kWindowWidth;
/// Scripts place the pointer in canvas units.
constexpr double kCanvasWidth = 1080, kCanvasHeight = 1920;

struct AdShot {
    testsupport::RgbaSurface surface;
    explicit AdShot(const fs::path& path) : surface(testsupport::LoadRgba(path)) {}
    bool ok() const { return surface && surface->w == kWindowWidth && surface->h == kWindowHeight; }
    /// The pixel at a screen point, origin bottom-left as the scripts have it.
    SDL_Color At(int x, int y) const {
        x = std::clamp(x, 0, surface->w - 1);
        y = std::clamp(surface->h - 1 - y, 0, surface->h - 1);
        const Uint8* p = testsupport::RgbaPixel(*surface, x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    bool Is(int x, int y, int r, int g, int b) const {
        const SDL_Color c = At(x, y);
        return std::abs(c.r - r) <= kChannelTolerance && std::abs(c.g - g) <= kChannelTolerance &&
               std::abs(c.b - b) <= kChannelTolerance;
    }
};

// The ad screen's colours (AdOverlay.cpp), as the window draws them.
constexpr int kBackdrop[] = {18, 20, 31};
constexpr int kBannerStrip[] = {36, 41, 56};

using testsupport::StoreLevel;

/// The shipped ads configuration with `change`, as the remote copy of `dir`.
void ServeAdsConfig(const fs::path& dir, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream shipped(fs::path(TILECAIRN_ASSETS) / "AdsConfig.json");
    nlohmann::json config = nlohmann::json::parse(shipped);
    change(config);
    fs::create_directories(dir / "server" / "firebase");
    std::ofstream(dir / "server" / "firebase" / "AdsConfig") << config.dump();
}

/// How a window run starts, when not as most tests here do.
struct WindowRun {
    std::string scene = "Game";
    std::string seed = "36";
    std::string log = "window.log";  ///< in the test's folder
};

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
    int RunWindow(const fs::path& data, const fs::path& script, std::vector<std::string> extra,
                  const WindowRun& run = {}) {
        auto display = desktop::VirtualDisplay::Start();
        if (!display) return -2;
        std::vector<std::string> args = {
            TILECAIRN_EXE, "--start-scene", run.scene,   "--data-dir",     data.string(),  "--seed",
            run.seed,      "--fixed-step",  "--unpaced", "--input-script", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunWindowProgram(args, display->name(), 240, dir_ / run.log);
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
            closedAt = at, x = tx * kWindowWidth / kCanvasWidth,
            y = ty * kWindowHeight / kCanvasHeight;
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
    const AdShot ad(up), after(gone);
    ASSERT_TRUE(ad.ok() && after.ok());
    EXPECT_TRUE(ad.Is(40, 120, kBackdrop[0], kBackdrop[1], kBackdrop[2]))
        << "the ad covers the game";
    EXPECT_FALSE(ad.Is(static_cast<int>(x), static_cast<int>(y), 230, 230, 235))
        << "a second before the script's tap its close button is not up yet";
    EXPECT_FALSE(after.Is(40, 120, kBackdrop[0], kBackdrop[1], kBackdrop[2]))
        << "closed, the game shows again";
}

/// Our bot's recorded loss of level 1 (seed 2), cut at the fail panel.
struct RecordedLoss {
    std::string events;  ///< every line up to the panel, its "# moment fail" last
    double failAt = 0;
    int buttonX = 0, buttonY = 0;  ///< the restart button in window pixels
    int colour[3] = {};            ///< as it was drawn
};

RecordedLoss ReadRecordedLoss() {
    RecordedLoss loss;
    std::ifstream in(fs::path(__FILE__).parent_path() / "data" / "level1-lose-seed2.script");
    for (std::string line; std::getline(in, line);) {
        loss.events += line + "\n";
        double x = 0, y = 0;
        if (std::sscanf(line.c_str(), "# moment fail %lf %lf %lf %d %d %d", &loss.failAt, &x, &y,
                        &loss.colour[0], &loss.colour[1], &loss.colour[2]) == 6) {
            loss.buttonX = static_cast<int>(x), loss.buttonY = static_cast<int>(y);
            break;
        }
    }
    return loss;
}

/// A tap at canvas point (x, y) in a script written in 540 x 960 window pixels.
std::string TapAt(double at, double x, double y) {
    char text[128];
    const double px = x * kWindowWidth / kCanvasWidth, py = y * kWindowHeight / kCanvasHeight;
    std::snprintf(text, sizeof text, "%.4f down %.2f %.2f\n%.4f up %.2f %.2f\n", at, px, py, at, px,
                  py);
    return text;
}

/// The store of `data` as --prefs-dump prints it.
nlohmann::json PrefsDump(const fs::path& data) {
    const testsupport::RunResult dump =
        testsupport::RunTilecairn("--prefs-dump --data-dir " + data.string());
    EXPECT_EQ(dump.status, 0) << dump.out;
    return nlohmann::json::parse(dump.out, nullptr, false);
}

TEST_F(WindowAdsTest, ARewardedVideoWatchedToTheEndRevivesALostLevelAndOneClosedEarlyDoesNot) {
    const RecordedLoss loss = ReadRecordedLoss();
    ASSERT_GT(loss.failAt, 0) << "the recorded loss names no fail moment";
    const double fail = loss.failAt;
    // The fail panel's video revive (above its restart button), then the
    // ad's close button: after the 5 s of the reward, or half-way through.
    constexpr double kReviveX = 540, kReviveY = 940, kCloseX = 970, kCloseY = 1810;
    const std::string ask = TapAt(fail + 1, kReviveX, kReviveY);
    struct Run {
        const char* name;
        double closeAt, adShot, afterShot;
    };
    const Run watched{"watched", fail + 7, fail + 4.5, fail + 9.5};
    const Run early{"early", fail + 2.5, fail + 1.9, fail + 4.5};
    // Both windows at once, each on its own display; and the same game with
    // no ad asked for, headless (a seed replays the same there), for the store.
    const std::string now = "2026-12-20T10:00:00";
    std::vector<std::future<int>> windows;
    for (const Run* run : {&watched, &early}) {
        const fs::path data = dir_ / run->name;
        StoreLevel(data, 1);
        const fs::path script = dir_ / (std::string(run->name) + ".script");
        std::ofstream(script) << loss.events << ask << TapAt(run->closeAt, kCloseX, kCloseY);
        std::vector<std::string> extra = {
            "--now",        now,
            "--screenshot", (dir_ / (std::string(run->name) + "-ad.png")).string(),
            "--after",      std::to_string(run->adShot),
            "--screenshot", (dir_ / (std::string(run->name) + "-after.png")).string(),
            "--after",      std::to_string(run->afterShot)};
        windows.push_back(std::async(std::launch::async, [=, this] {
            return RunWindow(data, script, extra, {"Game", "2", std::string(run->name) + ".log"});
        }));
    }
    const fs::path plain = dir_ / "plain";
    StoreLevel(plain, 1);
    std::ofstream(dir_ / "plain.script") << loss.events;
    ASSERT_EQ(testsupport::RunWindowProgram(
                  {TILECAIRN_EXE, "--start-scene", "Game", "--headless", "--seed", "2", "--now",
                   now, "--data-dir", plain.string(), "--input-script",
                   (dir_ / "plain.script").string(), "--seconds", std::to_string(early.afterShot)},
                  "", 120, dir_ / "plain.log"),
              0)
        << testsupport::ReadFile(dir_ / "plain.log");
    for (auto& window : windows) EXPECT_EQ(window.get(), 0);
    ASSERT_FALSE(HasFailure()) << "logs in " << dir_;

    const auto& c = loss.colour;
    for (const Run* run : {&watched, &early}) {
        SCOPED_TRACE(run->name);
        const AdShot ad(dir_ / (std::string(run->name) + "-ad.png"));
        const AdShot after(dir_ / (std::string(run->name) + "-after.png"));
        ASSERT_TRUE(ad.ok() && after.ok());
        EXPECT_TRUE(ad.Is(40, 120, kBackdrop[0], kBackdrop[1], kBackdrop[2])) << "the video is up";
        // Near the close button's corner, clear of its "X".
        EXPECT_TRUE(ad.Is(static_cast<int>((kCloseX - 58) * kWindowWidth / kCanvasWidth),
                          static_cast<int>((kCloseY - 58) * kWindowHeight / kCanvasHeight), 230,
                          230, 235))
            << "and can be closed at any moment";
        EXPECT_FALSE(after.Is(40, 120, kBackdrop[0], kBackdrop[1], kBackdrop[2])) << "closed";
        const bool panel = after.Is(loss.buttonX, loss.buttonY, c[0], c[1], c[2]);
        EXPECT_EQ(panel, run == &early) << (run == &early ? "still lost: the fail panel stays"
                                                          : "revived: the fail panel is gone");
    }
    // Closed early: the store is as in the same game without the ad, but for
    // the impression's revenue, which the network pays whether or not the
    // reward was earned.
    nlohmann::json closed = PrefsDump(dir_ / "early"), without = PrefsDump(plain);
    ASSERT_TRUE(closed.is_object() && without.is_object());
    ASSERT_TRUE(closed.contains(Preferences::kUserLevelLTV.name));
    EXPECT_FALSE(without.contains(Preferences::kUserLevelLTV.name));
    closed.erase(std::string(Preferences::kUserLevelLTV.name));
    EXPECT_EQ(closed, without);
}

TEST_F(WindowAdsTest, ABannerShownFromTheDevelopersPanelSitsAtTheFootOfTheGameAndOfTheMenu) {
    // The panel's "Show banner" button, then the panel put away.
    const fs::path script = dir_ / "banner.script";
    std::ofstream(script) << "1.0 key A\n"
                             "2.0 down 540 1062\n"
                             "2.0 up 540 1062\n"
                             "2.5 key A\n";
    // The menu's background, as it draws it (MainMenuScene.cpp).
    constexpr int kMenuBackground[] = {31, 51, 89};
    for (const std::string scene : {"Game", "MainMenu"}) {
        SCOPED_TRACE(scene);
        const fs::path data = dir_ / scene;
        // A player past the tutorial, whom the menu waits for; banners from
        // the first session on, served as the remote copy.
        StoreLevel(data, 1);
        ServeAdsConfig(data, [](nlohmann::json& config) {
            config["BannerAds"]["SimpleBanner"]["StartFromSession"] = 1;
        });
        const fs::path shot = dir_ / (scene + ".png");
        ASSERT_EQ(RunWindow(data, script, {"--dev", "--screenshot", shot.string(), "--after", "5"},
                            {scene, "36", scene + ".log"}),
                  0)
            << testsupport::ReadFile(dir_ / (scene + ".log"));
        const AdShot banner(shot);
        ASSERT_TRUE(banner.ok());
        EXPECT_TRUE(banner.Is(60, 10, kBannerStrip[0], kBannerStrip[1], kBannerStrip[2]))
            << "the strip at the foot";
        EXPECT_FALSE(banner.Is(60, 200, kBannerStrip[0], kBannerStrip[1], kBannerStrip[2]))
            << "and only there";
        if (scene == "MainMenu") {
            EXPECT_TRUE(
                banner.Is(60, 300, kMenuBackground[0], kMenuBackground[1], kMenuBackground[2]))
                << "over the menu";
        }
    }
}

}  // namespace

#endif
