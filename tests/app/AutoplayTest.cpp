/// @file AutoplayTest.cpp
/// The bot playing the real game: the executable's autoplay replays a seed
/// byte for byte, merges, clears and wins; without a display the game shows
/// the same autoplay; a lost level is restarted from its panel; a level that
/// never ends is given up as stuck.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/FirebaseManager.h"
#include "app/Autoplay.h"
#include "board/GameFixture.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "support/AppProcess.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::RunTilecairn;

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tilecairn-autoplay-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A seed whose first three levels (the tutorial, 1 and 2) the bot plays
// through with merges, clearings and wins.
constexpr const char* kSeed = "20261222";

TEST_F(AutoplayTest, SameSeedReplaysByteForByteWithMergesClearingsAndAWin) {
    // Once asked for, once as the game's own show when there is no display:
    // fresh data folders, the same seed, the same three levels.
    const RunResult asked = RunTilecairn(
        "--headless --autoplay --levels 3 --seed " + std::string(kSeed) + " --data-dir " +
        (dir / "a").string() + " --report " + (dir / "a.json").string());
    const RunResult shown =
        RunTilecairn(std::string("--seed ") + kSeed + " --data-dir " + (dir / "b").string());
    ASSERT_EQ(asked.status, 0) << asked.out;
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("no display found: a headless demonstration"), std::string::npos)
        << shown.out;
    // The same lines and summary, after the demonstration's own first line.
    const auto played = [](const std::string& out) {
        const size_t from = out.find("level ");
        return out.substr(from, out.find("\n(") - from);
    };
    EXPECT_EQ(played(asked.out), played(shown.out)) << "the same seed played differently";

    const std::string report = ReadFile(dir / "a.json");
    ASSERT_FALSE(report.empty());

    const nlohmann::json doc = nlohmann::json::parse(report);
    const nlohmann::json& levels = doc.at("levels");
    ASSERT_EQ(levels.size(), 3u) << report;
    const nlohmann::json& summary = doc.at("summary");
    EXPECT_GT(summary.at("merges").get<int>(), 0) << report;
    EXPECT_GT(summary.at("tilesCleared").get<int>(), 0) << report;
    EXPECT_GE(summary.at("won").get<int>(), 1) << report;
    EXPECT_EQ(summary.at("stopped").get<std::string>(), "") << report;
    // A won level is followed by the next one, as the game stores it.
    for (size_t k = 0; k + 1 < levels.size(); ++k) {
        if (levels[k].at("result") != "won") continue;
        EXPECT_EQ(levels[k + 1].at("level").get<int>(), levels[k].at("level").get<int>() + 1)
            << report;
    }
    // Every level printed its line, with the numbers the report holds.
    EXPECT_NE(
        asked.out.find(app::AutoplayReport::LevelLine(
            {levels[1].at("level").get<int>(), levels[1].at("layout").get<std::string>(),
             levels[1].at("result").get<std::string>(), levels[1].at("reason").get<std::string>(),
             levels[1].at("drops").get<int>(), levels[1].at("merges").get<int>(),
             levels[1].at("tilesCleared").get<int>(), levels[1].at("seconds").get<double>()})),
        std::string::npos)
        << asked.out;
}

class AutoplayLevelEndTest : public fixture::GameFixture {};

TEST_F(AutoplayLevelEndTest, ALostLevelIsReportedOutOfSpaceAndRestartedFromItsPanel) {
    StartLevel(1, 7);
    OpenBoard();
    EmptyCells();
    // Every cell but the last holds white, a colour level 1 never offers:
    // the bot's first drop fills the board without a merge.
    const auto& cells = Layout().cells;
    for (size_t k = 0; k + 1 < cells.size(); ++k)
        if (Cell(cells[k])->CompareTag(kGroundTileTag))
            Place(cells[k], {fixture::W, fixture::W, fixture::W});

    app::AutoplaySettings settings;
    settings.levels = 2;
    const app::AutoplayReport report = app::PlayLevels(engine(), settings);

    ASSERT_EQ(report.levels.size(), 2u) << report.Summary();
    EXPECT_EQ(report.levels[0].level, 1);
    EXPECT_EQ(report.levels[0].result, "failed");
    EXPECT_EQ(report.levels[0].reason, "out of space");
    EXPECT_EQ(report.levels[0].drops, 1);
    EXPECT_EQ(report.levels[0].merges, 0);
    EXPECT_EQ(report.levels[1].level, 1) << "the restart plays the same level again";
    EXPECT_EQ(report.stopped, "");
}

/// The bot's run with `settings` on `level` of the Game scene, in a fresh
/// memory store on an engine seeded with `seed`; returns its report and the
/// level stored afterwards.
std::pair<app::AutoplayReport, int> PlayLevel(int level, std::uint64_t seed,
                                              const app::AutoplaySettings& settings) {
    engine::Log::SetConsole(false);
    engine::ScopedMemoryPrefs prefs;
    engine::ProcessState::ResetAll();
    engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, level);
    std::pair<app::AutoplayReport, int> result;
    {
        engine::EngineOptions options;
        options.seed = seed;
        engine::Engine engine(options);
        RegisterGameScenes(engine.scenes());
        EXPECT_TRUE(engine.scenes().LoadSceneImmediate(GameManager::kGameSceneName));
        result.first = app::PlayLevels(engine, settings);
        result.second = engine::PlayerPrefs::GetInt(Preferences::kCurrentLevel.name, -1);
    }
    engine::ProcessState::ResetAll();
    return result;
}

TEST(AutoplayLoseTest, PlayingTheWorstDropsLosesALevelTheBestDropsWin) {
    for (const bool lose : {false, true}) {
        SCOPED_TRACE(lose ? "worst drops" : "best drops");
        app::AutoplaySettings settings;
        settings.lose = lose;
        const auto [report, storedLevel] = PlayLevel(1, 2, settings);
        ASSERT_EQ(report.levels.size(), 1u) << report.Summary();
        EXPECT_EQ(report.levels[0].result, lose ? "failed" : "won") << report.Summary();
        EXPECT_EQ(report.stopped, "");
        // The fail panel's restart keeps the level; a win moves on.
        EXPECT_EQ(storedLevel, lose ? 1 : 2);
    }
}

/// The losing bot ends each level of `cases` on the fail panel, out of
/// space, and the restart keeps the level.
void ExpectLost(std::initializer_list<std::pair<int, std::uint64_t>> cases) {
    app::AutoplaySettings settings;
    settings.lose = true;
    for (const auto& [level, seed] : cases) {
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
        const auto [report, storedLevel] = PlayLevel(level, seed, settings);
        ASSERT_EQ(report.levels.size(), 1u) << report.Summary();
        EXPECT_EQ(report.levels[0].result, "failed") << report.Summary();
        EXPECT_EQ(report.levels[0].reason, "out of space");
        EXPECT_EQ(storedLevel, level);
    }
}

TEST(AutoplayLoseTest, TheLosingBotEndsLevelsOnTheFailPanelFromTheFirstToTheFifteenth) {
    ExpectLost({{1, 2},
                {2, 2},
                {3, 2},
                {4, 2},
                {7, 2},
                {11, 2},
                {15, 2},
                {5, 1},
                {10, 1},
                {15, 1},
                // Won before the bot waited for the board to settle and
                // predicted the passes as the game plays them.
                {1, 1},
                {2, 4}});
}

TEST(AutoplayLoseTest, TheRunsItWonWhenItClearedAsLittleAsItCouldAreLostToo) {
    // Won before it filled the board by the three classes of cells that never
    // touch and knew that a clearing short of the goal does not win.
    ExpectLost({{1, 4},
                {1, 5},
                {2, 1},
                {2, 5},
                {3, 1},
                {3, 4},
                {3, 5},
                {3, 6},
                {3, 7},
                {3, 8},
                {4, 5},
                {4, 8},
                {6, 6}});
}

TEST(AutoplayStuckTest, ALevelWithoutAResultWithinTheCapEndsTheRunAsStuck) {
    app::AutoplaySettings settings;
    settings.levels = 3;
    settings.levelTimeCap = 4;  // far too short to fill a goal of 100 tiles
    const app::AutoplayReport report = PlayLevel(1, 7, settings).first;

    ASSERT_EQ(report.levels.size(), 1u);
    EXPECT_EQ(report.levels[0].level, 1);
    EXPECT_EQ(report.levels[0].result, "stuck");
    EXPECT_EQ(report.levels[0].reason, "no result after 4 s");
    EXPECT_EQ(report.levels[0].drops, 0);
    EXPECT_EQ(report.stopped, "level 1 was stuck");
    EXPECT_LT(report.gameSeconds, 5);
}

}  // namespace
