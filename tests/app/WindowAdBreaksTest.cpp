/// @file WindowAdBreaksTest.cpp
/// The services' dialogs in the real window under Xvfb: an ad break's
/// countdown card followed by its interstitial, the blocking no-connection
/// dialog raised by a scripted loss of the network and closed by retry
/// once it is back, and the rating dialog on the review level answered with
/// five stars by a replayed bot script.
#if __has_include(<SDL_image.h>)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

struct BreakShot {
    testsupport::RgbaSurface surface;
    explicit BreakShot(const fs::path& path) : surface(testsupport::LoadRgba(path)) {}
    bool ok() const { return surface && surface->w == kWindowWidth && surface->h == kWindowHeight; }
    const Uint8* At(int x, int y) const {
        y = std::clamp(kWindowHeight - 1 - y, 0, kWindowHeight - 1);
        return testsupport::RgbaPixel(*surface, x, y);
    }
    /// Whether the pixel at a screen point (origin bottom-left) is near `rgb`.
    bool Is(int x, int y, const int (&rgb)[3]) const {
        const Uint8* p = At(x, y);
        return std::abs(p[0] - rgb[0]) <= kChannelTolerance &&
               std::abs(p[1] - rgb[1]) <= kChannelTolerance &&
               std::abs(p[2] - rgb[2]) <= kChannelTolerance;
    }
    /// Gold or orange, as a filled star is drawn.
    bool Golden(int x, int y) const {
        const Uint8* p = At(x, y);
        return p[0] > 200 && p[1] > 90 && p[2] < 120;
    }
};

// Colours as the window draws them: the ad-break card (AdBreakPanels.cpp),
// the ad screen's backdrop (AdOverlay.cpp), the no-connection card over its
// dark backdrop (ServicesScene.cpp) and the rating card under its dimmer.
constexpr int kCountdownCard[] = {26, 31, 56};
constexpr int kAdBackdrop[] = {18, 20, 31};
constexpr int kNoInternetCard[] = {41, 48, 82};

class WindowAdBreaksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() /
               ("tilecairn-window-adbreaks-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data" / "server" / "firebase");
        fs::create_directories(dir_ / "data" / "server" / "bytebrew");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_, ec);
    }
    fs::path Data() const { return dir_ / "data"; }
    /// A store that says the player is on `level`, after a first session.
    void StorePlayer(const fs::path& data, int level) {
        auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(data));
        ASSERT_TRUE(opened.ok()) << opened.message;
        ASSERT_TRUE(opened.store->SetInt(Preferences::kCurrentLevel.name, level));
        ASSERT_TRUE(opened.store->SetInt(Preferences::kUnlockLevel.name, level));
        ASSERT_TRUE(opened.store->SetInt(Preferences::kSDKsessionNumber.name, 1));
        // Today's daily bonus already taken, so no pop-up opens over the menu.
        ASSERT_TRUE(opened.store->SetInt(Preferences::kDailyBonusDontShowAgain.name, 0));
        // The power-up pointers already seen, so nothing covers the screen.
        for (const IntPrefKey& seen :
             {Preferences::kHammerPref, Preferences::kSwipePref, Preferences::kResetPref})
            ASSERT_TRUE(opened.store->SetInt(seen.name, 1));
    }
    void ServeConfigs(const fs::path& data, const nlohmann::json& changes) {
        std::ifstream shipped(fs::path(TILECAIRN_ASSETS) / "AdsConfig.json");
        nlohmann::json config = nlohmann::json::parse(shipped);
        config["Configs"]["Config"].update(changes);
        std::ofstream(data / "server" / "firebase" / "AdsConfig") << config.dump();
    }
    int RunWindow(const fs::path& data, const std::string& scene, const fs::path& script,
                  std::vector<std::string> extra) {
        auto display = desktop::VirtualDisplay::Start();
        if (!display) return -2;
        std::vector<std::string> args = {
            TILECAIRN_EXE, "--start-scene", scene,       "--data-dir",     data.string(),  "--seed",
            "36",          "--fixed-step",  "--unpaced", "--input-script", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunWindowProgram(args, display->name(), 240, dir_ / "window.log");
    }
    std::vector<std::string> Shots(const std::vector<std::pair<fs::path, double>>& at) {
        std::vector<std::string> args;
        for (const auto& [file, seconds] : at) {
            args.insert(args.end(),
                        {"--screenshot", file.string(), "--after", std::to_string(seconds)});
        }
        return args;
    }
    nlohmann::json Prefs(const fs::path& data) {
        const testsupport::RunResult dump =
            testsupport::RunTilecairn("--prefs-dump --data-dir " + data.string());
        EXPECT_EQ(dump.status, 0);
        return nlohmann::json::parse(dump.out);
    }
    fs::path dir_;
};

TEST_F(WindowAdBreaksTest, ACountdownCardAnnouncesTheBreakAndItsInterstitialFollows) {
    // Play from the menu 4 s in, once the remote strategy (breaks 10 s
    // apart) has arrived: the level starts about 5 s in and its first poll
    // 25 s later finds a break due.
    StorePlayer(Data(), 3);
    std::ofstream(Data() / "server" / "bytebrew" / "AdsStrategyData")
        << R"({"TimerBaseStrategy": true, "TBStartValue": 1, "TBTimerValue": 10})";
    const fs::path script = dir_ / "play.script";
    std::ofstream(script) << "4.0 down 540 360\n4.0 up 540 360\n";
    const fs::path before = dir_ / "before.png", card = dir_ / "card.png", ad = dir_ / "ad.png";
    ASSERT_EQ(
        RunWindow(Data(), "MainMenu", script, Shots({{before, 20}, {card, 32.5}, {ad, 37.5}})), 0)
        << testsupport::ReadFile(dir_ / "window.log");
    const BreakShot quiet(before), counting(card), interstitial(ad);
    ASSERT_TRUE(quiet.ok() && counting.ok() && interstitial.ok());
    EXPECT_FALSE(quiet.Is(115, 762, kCountdownCard)) << "no card before the break";
    EXPECT_TRUE(counting.Is(115, 762, kCountdownCard)) << "the countdown card under the goal bar";
    EXPECT_FALSE(counting.Is(40, 120, kAdBackdrop)) << "the board still shows while it counts";
    EXPECT_TRUE(interstitial.Is(40, 120, kAdBackdrop)) << "then the interstitial covers the game";
    EXPECT_FALSE(interstitial.Is(115, 762, kCountdownCard));
}

TEST_F(WindowAdBreaksTest, ALostNetworkRaisesTheBlockingDialogAndRetryOnceBackClosesIt) {
    StorePlayer(Data(), 2);
    ServeConfigs(Data(), {{"SDKEnableNoInternetCheck", true}});
    // Offline, the free-cash video is asked for: the dialog comes up and the
    // game runs at a tenth of its speed, so the script's times crawl.
    const fs::path script = dir_ / "offline.script";
    std::ofstream(script) << "7.0 network off\n"
                             "7.5 down 950 1500\n7.5 up 950 1500\n"
                             "7.7 down 710 760\n7.7 up 710 760\n"  // retry while offline
                             "7.8 network on\n"
                             "7.9 down 710 760\n7.9 up 710 760\n";  // retry once back
    const fs::path up = dir_ / "dialog.png", still = dir_ / "still.png", gone = dir_ / "gone.png";
    ASSERT_EQ(RunWindow(Data(), "Game", script, Shots({{up, 7.6}, {still, 7.75}, {gone, 9.0}})), 0)
        << testsupport::ReadFile(dir_ / "window.log");
    const BreakShot dialog(up), retried(still), closed(gone);
    ASSERT_TRUE(dialog.ok() && retried.ok() && closed.ok());
    EXPECT_TRUE(dialog.Is(70, 355, kNoInternetCard)) << "the dialog blocks the game";
    EXPECT_TRUE(retried.Is(70, 355, kNoInternetCard)) << "retry while offline keeps it";
    EXPECT_FALSE(closed.Is(70, 355, kNoInternetCard)) << "retry once back closes it";
    const std::string log = testsupport::ReadFile(dir_ / "window.log");
    EXPECT_NE(log.find("Toast: Please Check Your Internet Connection Before Retrying."),
              std::string::npos);
    EXPECT_NE(log.find("No internet connection."), std::string::npos);
}

TEST_F(WindowAdBreaksTest, TheRatingDialogOnTheReviewLevelIsAnsweredWithFiveStars) {
    // The bot wins level 1 headless and writes what it did, the rating
    // included; the window replays it.
    for (const fs::path& data : {dir_ / "solver", Data()}) {
        fs::create_directories(data / "server" / "firebase");
        auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(data));
        ASSERT_TRUE(opened.ok());
        ASSERT_TRUE(opened.store->SetInt(Preferences::kCurrentLevel.name, 1));
        ServeConfigs(data, {{"SDKEnableInAppReview", true},
                            {"UserReviewLevelNo", 1},
                            {"byPassCutomRateUsDialog", false}});
    }
    const fs::path script = dir_ / "rate.script";
    ASSERT_EQ(testsupport::RunWindowProgram(
                  {TILECAIRN_EXE, "--start-scene", "Game", "--headless", "--autoplay", "--levels",
                   "1", "--seed", "36", "--data-dir", (dir_ / "solver").string(), "--record-script",
                   script.string()},
                  "", 120, dir_ / "solver.log"),
              0);
    // The bot rates as soon as the dialog shows; the window's copy of the
    // script leaves the dialog up a moment first: the fifth star (right of
    // the dialog's centre) a second later, Submit and all after it 1.5 s later.
    std::ifstream in(script);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    double starAt = 0;
    for (const std::string& line : lines) {
        double at = 0, x = 0, y = 0;
        char action[8] = {};
        if (std::sscanf(line.c_str(), "%lf %7s %lf %lf", &at, action, &x, &y) == 4 &&
            std::string(action) == "down" && std::abs(x - 840) < 30 && std::abs(y - 960) < 30) {
            starAt = at;
            break;
        }
    }
    ASSERT_GT(starAt, 0) << "the bot never rated:\n" << testsupport::ReadFile(script);
    const fs::path delayed = dir_ / "rate-slowly.script";
    {
        std::ofstream out(delayed);
        for (const std::string& line : lines) {
            double at = 0;
            int used = 0;
            if (std::sscanf(line.c_str(), "%lf%n", &at, &used) != 1 || at < starAt) {
                out << line << "\n";
                continue;
            }
            const bool star = at == starAt && line.find(" 840") != std::string::npos;
            char shifted[32];
            std::snprintf(shifted, sizeof shifted, "%.4f", at + (star ? 1.0 : 1.5));
            out << shifted << line.substr(static_cast<size_t>(used)) << "\n";
        }
    }
    const fs::path empty = dir_ / "asked.png", five = dir_ / "five.png", after = dir_ / "rated.png";
    ASSERT_EQ(RunWindow(Data(), "Game", delayed,
                        Shots({{empty, starAt + 0.5}, {five, starAt + 1.25}, {after, starAt + 3}})),
              0)
        << testsupport::ReadFile(dir_ / "window.log");
    const BreakShot asked(empty), chosen(five), rated(after);
    ASSERT_TRUE(asked.ok() && chosen.ok() && rated.ok());
    constexpr int kRatingCard[] = {41, 48, 82};
    EXPECT_TRUE(asked.Is(60, 320, kRatingCard)) << "the rating dialog is up";
    EXPECT_FALSE(asked.Golden(420, 480)) << "with its stars empty";
    EXPECT_TRUE(chosen.Golden(420, 480)) << "five stars chosen";
    EXPECT_FALSE(rated.Is(60, 320, kRatingCard)) << "submitted, the dialog is gone";
    EXPECT_EQ(Prefs(Data())["userhasreviewed"]["value"], 1);
    const std::string log = testsupport::ReadFile(dir_ / "window.log");
    EXPECT_NE(log.find("StoreReview: rated 5"), std::string::npos) << "the store's review followed";
}

}  // namespace

#endif
