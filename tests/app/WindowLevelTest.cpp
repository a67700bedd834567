/// @file WindowLevelTest.cpp
/// The real executable in its window under Xvfb plays level 1 twice from
/// input scripts our bot recorded (tests/app/data). Won: its screenshots
/// show the intro card, a held stack over its highlighted cell, a cleared
/// tile flying to the goal bar, the level-complete panel and the cash
/// counter counting up; afterwards the store holds level 2 and the reward.
/// Lost: the fail panel shows and the restart keeps level 1. Both runs write
/// the sound report, which must show every sound of the level reaching the
/// sound device.
///
/// The scripts are made ahead of time by the bot itself, headless: run these
/// tests with TILECAIRN_WRITE_LEVEL_SCRIPT=1 to make them again (after a
/// change to the level's rules or timings). The scripts kept here were
/// written in the pixels of a 540 x 960 window, which their first line
/// names; the bot now writes canvas units.
#if __has_include(<SDL_image.h>)

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/AppProcess.h"
#include "support/WindowChecks.h"
#include "support/WindowProcess.h"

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
using testsupport::kChannelTolerance;
using testsupport::kWindowHeight;
using testsupport::kWindowWidth;
/// The flying hexagons are shaded sprites: lighter inside than their colour.
constexpr int kSpriteTolerance = 40;

fs::path ScriptPath(const std::string& name) {
    return fs::path(__FILE__).parent_path() / "data" / name;
}

/// Marks today's daily bonus as claimed, so no pop-up opens over the menu.
void TodaysBonusTaken(const fs::path& dir) {
    auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(dir));
    ASSERT_TRUE(opened.ok()) << opened.message;
    ASSERT_TRUE(opened.store->SetInt(Preferences::kDailyBonusDontShowAgain.name, 0));
}

int StoredInt(const fs::path& dir, const IntPrefKey& key) {
    auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(dir));
    return opened.ok() ? opened.store->GetInt(key.name, -1) : -1;
}

using testsupport::Png;
using testsupport::ReadFile;
using testsupport::ReadSoundReport;
using testsupport::StoreLevel;
using testsupport::TracedTexts;
using Heard = testsupport::Heard;
using testsupport::ExpectHeard;

/// A "# moment NAME TIME [X Y [R G B]]" line the bot wrote: when to take a
/// screenshot, where to look (in the script's own space, read here as
/// pixels of the 540 x 960 window) and the colour expected there.
struct Moment {
    double at = 0;
    float x = 0, y = 0;
    engine::Color colour;
};

std::map<std::string, Moment> ReadMoments(const fs::path& script) {
    std::map<std::string, Moment> moments;
    std::ifstream in(script);
    std::string line;
    // Canvas units unless the first line names the window's pixels.
    float scale = static_cast<float>(kWindowWidth) / 1080.f;
    if (std::getline(in, line) && line.find("window ") != std::string::npos) scale = 1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, word, name;
        if (!(words >> hash >> word >> name) || hash != "#" || word != "moment") continue;
        Moment m;
        words >> m.at;
        int r = 0, g = 0, b = 0;
        if (words >> m.x >> m.y) {
            m.x *= scale;
            m.y *= scale;
        }
        if (words >> r >> g >> b)
            m.colour = {static_cast<float>(r) / 255, static_cast<float>(g) / 255,
                        static_cast<float>(b) / 255, 1};
        moments[name] = m;
    }
    return moments;
}

/// Pixels within `half` of a point whose colour differs between two shots.
int DifferingPixels(const Png& a, const Png& b, float x, float y, float halfW, float halfH) {
    int differing = 0;
    for (float dy = -halfH; dy <= halfH; dy += 1)
        for (float dx = -halfW; dx <= halfW; dx += 1) {
            const SDL_Color p = a.At(x + dx, y + dy), q = b.At(x + dx, y + dy);
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    return differing;
}

::testing::AssertionResult Shows(const Png& png, const Moment& m, const engine::Color& want,
                                 int tolerance = kChannelTolerance) {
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

    /// With TILECAIRN_WRITE_LEVEL_SCRIPT set, the bot plays level 1 headless
    /// (to win, or with `lose` to fail) and writes `script` afresh.
    void RecordIfAsked(const fs::path& script, const char* seed, bool lose) {
        if (!std::getenv("TILECAIRN_WRITE_LEVEL_SCRIPT")) return;
        StoreLevel(dir_ / "solver", 1);
        std::vector<std::string> args = {TILECAIRN_EXE,
                                         "--start-scene",
                                         "Game",
                                         "--headless",
                                         "--autoplay",
                                         "--levels",
                                         "1",
                                         "--seed",
                                         seed,
                                         "--data-dir",
                                         (dir_ / "solver").string(),
                                         "--record-script",
                                         script.string()};
        if (lose) args.push_back("--lose");
        ASSERT_EQ(testsupport::RunWindowProgram(args, "", 120, dir_ / "solver.log"), 0)
            << "the bot could not record the level; see " << (dir_ / "solver.log");
    }

    /// Replays `script` in the window on the virtual display with the sound
    /// report and the cash counter's trace on, taking `shots` (name, game
    /// time) as dir_/NAME.png; returns the window's log.
    std::string RunWindow(const fs::path& data, const char* seed, const fs::path& script,
                          const std::vector<std::pair<std::string, double>>& shots) {
        auto display = desktop::VirtualDisplay::Start();
        EXPECT_TRUE(display) << "Xvfb did not start";
        if (!display) return {};
        std::vector<std::string> args = {TILECAIRN_EXE,
                                         "--start-scene",
                                         "Game",
                                         "--data-dir",
                                         data.string(),
                                         "--seed",
                                         seed,
                                         "--fixed-step",
                                         "--unpaced",
                                         "--input-script",
                                         script.string(),
                                         "--sound-report",
                                         (dir_ / "sound.txt").string(),
                                         "--trace-text",
                                         "CashText"};
        for (const auto& [name, at] : shots) {
            args.push_back("--screenshot");
            args.push_back((dir_ / (name + ".png")).string());
            args.push_back("--after");
            args.push_back(std::to_string(at));
        }
        const int code =
            testsupport::RunWindowProgram(args, display->name(), 110, dir_ / "window.log");
        EXPECT_EQ(code, 0) << "the window run failed; its log is in " << (dir_ / "window.log");
        return ReadFile(dir_ / "window.log");
    }

    fs::path dir_;
};

TEST_F(WindowLevelTest, RecordedDropsWinLevelOneInTheWindowWithEveryStageOnScreen) {
    const fs::path script = ScriptPath("level1-seed36.script");
    RecordIfAsked(script, kSeed, false);
    const std::map<std::string, Moment> moments = ReadMoments(script);
    for (const char* name : {"intro", "highlight", "flight", "win", "countup", "next"})
        ASSERT_TRUE(moments.count(name)) << "the script names no " << name << " moment";
    const Moment& countup = moments.at("countup");

    const fs::path data = dir_ / "data";
    StoreLevel(data, 1);
    // In order of time; the counter counts up on the level-complete panel
    // before the bot taps its next button.
    const std::vector<std::pair<std::string, double>> shots = {
        {"intro", moments.at("intro").at},   {"highlight", moments.at("highlight").at},
        {"flight", moments.at("flight").at}, {"countup1", countup.at + 0.1},
        {"countup2", countup.at + 0.4},      {"win", moments.at("win").at},
        {"next", moments.at("next").at}};
    const std::string log = RunWindow(data, kSeed, script, shots);
    ASSERT_FALSE(HasFatalFailure());

    const Png intro(dir_ / "intro.png"), highlight(dir_ / "highlight.png"),
        flight(dir_ / "flight.png"), win(dir_ / "win.png"), counting(dir_ / "countup1.png"),
        counted(dir_ / "countup2.png");
    ASSERT_TRUE(intro.ok() && highlight.ok() && flight.ok() && win.ok() && counting.ok() &&
                counted.ok())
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
    EXPECT_EQ(StoredInt(data, Preferences::kCurrentLevel), 2) << "winning level 1 stores level 2";

    // The script, written in the window's pixels, plays the same game
    // headless on its 1080 x 1920 screen: the same store afterwards.
    const fs::path headless = dir_ / "headless";
    StoreLevel(headless, 1);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.4f", moments.at("next").at);
    const testsupport::RunResult replay = testsupport::RunTilecairn(
        std::string("--start-scene Game --headless --seed ") + kSeed + " --data-dir " +
        headless.string() + " --input-script " + script.string() + " --seconds " + seconds);
    ASSERT_EQ(replay.status, 0) << replay.out;
    const auto dump = [](const fs::path& folder) {
        return testsupport::RunTilecairn("--prefs-dump --data-dir " + folder.string()).out;
    };
    EXPECT_EQ(dump(headless), dump(data)) << "the script played another game headless";

    // The reward is stored when granted; the counter then counts up to it
    // in small steps, and the window shows different numbers on the way.
    const int reward = StoredInt(data, Preferences::kCash) - Preferences::kGameplayStartingCash;
    EXPECT_GT(reward, 0) << "level 1 pays a reward";
    std::vector<std::pair<double, std::string>> traced = TracedTexts(log, "CashText");
    ASSERT_FALSE(traced.empty()) << "no trace of the cash counter in " << (dir_ / "window.log");
    while (!traced.empty() &&
           traced.front().second != std::to_string(Preferences::kGameplayStartingCash))
        traced.erase(traced.begin());
    ASSERT_GE(traced.size(), 10u) << "the counter did not count up";
    int previous = Preferences::kGameplayStartingCash;
    for (size_t k = 1; k < traced.size(); ++k) {
        const int value = std::stoi(traced[k].second);
        EXPECT_GT(value, previous) << "at " << traced[k].first << " s";
        EXPECT_LE(value - previous, reward / 5) << "a step, not a jump, at " << traced[k].first;
        EXPECT_LE(value, Preferences::kGameplayStartingCash + reward);
        previous = value;
    }
    EXPECT_EQ(previous, Preferences::kGameplayStartingCash + reward) << "ends on the balance";
    EXPECT_GE(traced.back().first - traced[1].first, 0.5) << "counted over time";
    EXPECT_GT(DifferingPixels(counting, counted, countup.x, countup.y, 45, 18), 20)
        << "the counter looks the same at two moments of its count-up";
    EXPECT_GT(DifferingPixels(counted, win, countup.x, countup.y, 45, 18), 20)
        << "the counter looks the same while counting and once it has counted";
    // Confetti falls over the level-complete panel while the reward counts:
    // below the panel, where nothing else moves, two moments differ.
    EXPECT_GT(DifferingPixels(counting, counted, kWindowWidth / 2.f, 110, 250, 90), 40)
        << "no confetti falling below the panel";

    // Every sound of a won level (the triple-reward scatter needs a rewarded
    // video, which no network serves here).
    ExpectHeard(dir_ / "sound.txt", {"whoosh", "TilePlace", "Click", "TileDestroy", "SliderUp",
                                     "Win", "scrolling", "CashPick"});
    EXPECT_NE(log.find("Vibrate: 50 ms"), std::string::npos) << "a pick-up vibrates";
}

TEST_F(WindowLevelTest, RecordedDropsLoseLevelOneAndTheFailPanelRestartsIt) {
    const fs::path script = ScriptPath("level1-lose-seed2.script");
    RecordIfAsked(script, "2", true);
    const std::map<std::string, Moment> moments = ReadMoments(script);
    ASSERT_TRUE(moments.count("fail")) << "the script names no fail moment";

    const fs::path data = dir_ / "data";
    StoreLevel(data, 1);
    const double fail = moments.at("fail").at;
    RunWindow(data, "2", script, {{"fail", fail}, {"restarted", fail + 1.5}});
    ASSERT_FALSE(HasFatalFailure());

    const Png panel(dir_ / "fail.png");
    ASSERT_TRUE(panel.ok()) << "screenshot missing in " << dir_;
    EXPECT_TRUE(Shows(panel, moments.at("fail"), moments.at("fail").colour))
        << "fail panel's restart button";
    EXPECT_EQ(StoredInt(data, Preferences::kCurrentLevel), 1) << "a lost level is played again";
    ExpectHeard(dir_ / "sound.txt", {"whoosh", "TilePlace", "Click", "TileDestroy", "Retry"});
}

TEST_F(WindowLevelTest, AStackCarriedToTheTopOfTheScreenStaysInSightBelowTheGoalBar) {
    // Canvas units: the middle stack on offer, carried up to the top edge.
    std::ofstream(dir_ / "carry.script") << "6.30 down 540 508\n"
                                            "6.35 move 540 900\n"
                                            "6.40 move 540 1300\n"
                                            "6.45 move 540 1700\n"
                                            "6.50 move 540 1915\n";
    const fs::path data = dir_ / "data";
    StoreLevel(data, 1);
    RunWindow(data, kSeed, dir_ / "carry.script", {{"before", 6.2}, {"held", 7.0}});
    ASSERT_FALSE(HasFatalFailure());
    const Png before(dir_ / "before.png"), held(dir_ / "held.png");
    ASSERT_TRUE(before.ok() && held.ok()) << "screenshots missing in " << dir_;
    const auto same = [](SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) <= kChannelTolerance &&
               std::abs(a.g - b.g) <= kChannelTolerance && std::abs(a.b - b.b) <= kChannelTolerance;
    };
    // Window pixels, origin bottom left: the goal bar, 760 x 70 canvas units
    // centred 720 above the middle (y 822.5 to 857.5); its icon hangs to 815.
    constexpr float kLeft = 100, kRight = 440, kBarBottom = 822.5f, kBarTop = 857.5f;
    constexpr float kLowest = 815;
    int changedOnBar = 0, inTheGap = 0, stackUnderBar = 0;
    for (float x = kLeft; x <= kRight; x += 2) {
        for (float y = kBarBottom + 1; y < kBarTop; y += 2)
            changedOnBar += !same(before.At(x, y), held.At(x, y));
        for (float y = kLowest - 4; y < kBarBottom; y += 1)
            inTheGap += !same(before.At(x, y), held.At(x, y));
        for (float y = kLowest - 160; y < kLowest - 4; y += 2)
            stackUnderBar += !same(before.At(x, y), held.At(x, y));
    }
    EXPECT_EQ(changedOnBar, 0) << "the goal bar looks the same with the stack held";
    EXPECT_EQ(inTheGap, 0) << "the stack keeps clear of the bar's lower edge";
    EXPECT_GT(stackUnderBar, 150) << "the held stack shows right below the bar";
}

TEST_F(WindowLevelTest, F12PressedByAScriptSavesAPictureAsTheKeyDoes) {
    const fs::path shots = dir_ / "shots";
    fs::create_directories(shots);
    std::ofstream(dir_ / "f12.script") << "0.5 key F12\n";
    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display) << "Xvfb did not start";
    const int code = testsupport::RunWindowProgram(
        {TILECAIRN_EXE, "--data-dir", (dir_ / "data").string(), "--seed", kSeed, "--fixed-step",
         "--unpaced", "--input-script", (dir_ / "f12.script").string(), "--screenshot",
         (dir_ / "end.png").string(), "--after", "1"},
        display->name(), 60, dir_ / "window.log", shots);
    ASSERT_EQ(code, 0) << ReadFile(dir_ / "window.log");
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(shots)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u) << ReadFile(dir_ / "window.log");
    EXPECT_TRUE(saved[0].filename().string().starts_with("tilecairn-"));
    EXPECT_TRUE(Png(saved[0]).ok()) << saved[0];
}

TEST_F(WindowLevelTest, TheBotPlaysInTheWindowAsItDoesHeadlessAndScreenshotsShowIt) {
    // A new player's first three levels, from the splash through the real
    // menu (which starts the tutorial by itself), played by the bot in the
    // window (fixed frames as fast as they draw) and headless: one game.
    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display) << "Xvfb did not start";
    const int code = testsupport::RunWindowProgram(
        {TILECAIRN_EXE, "--autoplay", "--levels", "3", "--unpaced", "--seed", kSeed, "--data-dir",
         (dir_ / "window").string(), "--report", (dir_ / "window.json").string(), "--screenshot",
         (dir_ / "playing.png").string(), "--after", "8"},
        display->name(), 400, dir_ / "window.log");
    ASSERT_EQ(code, 0) << ReadFile(dir_ / "window.log");
    const testsupport::RunResult headless = testsupport::RunTilecairn(
        std::string("--headless --autoplay --levels 3 --seed ") + kSeed + " --data-dir " +
        (dir_ / "headless").string() + " --report " + (dir_ / "headless.json").string());
    ASSERT_EQ(headless.status, 0) << headless.out;

    const std::string report = ReadFile(dir_ / "window.json");
    EXPECT_NE(report.find("\"won\": 3"), std::string::npos) << report;
    EXPECT_NE(report.find("\"level\": 0"), std::string::npos) << report;
    EXPECT_EQ(report, ReadFile(dir_ / "headless.json"));
    // The picture was taken while the bot played on, and shows the game.
    const Png playing(dir_ / "playing.png");
    ASSERT_TRUE(playing.ok()) << "no 540 x 960 screenshot";
    const SDL_Color middle = playing.At(kWindowWidth / 2.f, kWindowHeight / 2.f);
    EXPECT_GT(middle.r + middle.g + middle.b, 30) << "the screenshot is black";
}

TEST_F(WindowLevelTest, TheDailyBonusOpensOverTheMenuAtFirstStart) {
    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display) << "Xvfb did not start";
    // Past the tutorial, so the menu stays: the daily bonus opens over it.
    StoreLevel(dir_ / "daily", 1);
    const int code = testsupport::RunWindowProgram(
        {TILECAIRN_EXE, "--start-scene", "MainMenu", "--now", "2026-12-25T10:00:00", "--data-dir",
         (dir_ / "daily").string(), "--fixed-step", "--unpaced", "--screenshot",
         (dir_ / "daily.png").string(), "--after", "2"},
        display->name(), 60, dir_ / "daily.log");
    ASSERT_EQ(code, 0) << ReadFile(dir_ / "daily.log");
    const Png daily(dir_ / "daily.png");
    ASSERT_TRUE(daily.ok());
    EXPECT_TRUE(Shows(daily, {0, 190, 270, {}}, {0.25f, 0.74f, 0.36f, 1})) << "the claim button";
}

TEST_F(WindowLevelTest, TheMainMenuShowsItsPageAndWaitsForPlayPastTheTutorial) {
    StoreLevel(dir_ / "data", 12);
    TodaysBonusTaken(dir_ / "data");
    auto display = desktop::VirtualDisplay::Start();
    ASSERT_TRUE(display) << "Xvfb did not start";
    const int code = testsupport::RunWindowProgram(
        {TILECAIRN_EXE, "--start-scene", "MainMenu", "--fixed-step", "--unpaced", "--seed", kSeed,
         "--data-dir", (dir_ / "data").string(), "--trace-text", "LevelNumberText", "--screenshot",
         (dir_ / "menu.png").string(), "--after", "1.5"},
        display->name(), 60, dir_ / "window.log");
    ASSERT_EQ(code, 0) << ReadFile(dir_ / "window.log");
    const std::string log = ReadFile(dir_ / "window.log");
    const auto shown = TracedTexts(log, "LevelNumberText");
    ASSERT_FALSE(shown.empty()) << log;
    EXPECT_EQ(shown.back().second, "LEVEL.12");
    EXPECT_EQ(log.find("Scene loaded: Game"), std::string::npos) << "no start without a tap";

    const Png menu(dir_ / "menu.png");
    ASSERT_TRUE(menu.ok()) << "no 540 x 960 screenshot";
    // Window pixels, origin bottom left: the Play button beside its caption,
    // the treasure button beside its icon, the top bar.
    const Moment play{0, 160, 188, {0.25f, 0.72f, 0.35f, 1}};
    const Moment treasure{0, 435, 205, {0.58f, 0.36f, 0.86f, 1}};
    EXPECT_TRUE(Shows(menu, play, play.colour));
    EXPECT_TRUE(Shows(menu, treasure, treasure.colour));
    const SDL_Color middle = menu.At(kWindowWidth / 2.f, kWindowHeight / 2.f);
    EXPECT_GT(middle.r + middle.g + middle.b, 30) << "the screenshot is black";
}

}  // namespace

#endif  // __has_include(<SDL_image.h>)
