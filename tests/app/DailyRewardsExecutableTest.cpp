/// @file DailyRewardsExecutableTest.cpp
/// The daily bonus and the leaderboard through the real executable: the
/// store after runs on a fixed services clock, and after autoplay with the
/// leaderboard switched on by the stand-in server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/FolderTest.h"

namespace {

using testsupport::RunCommand;
using testsupport::RunResult;

class DailyRewardsExecutableTest : public testsupport::FolderTest {
protected:
    /// Runs the executable headless on this test's folder, in one time zone.
    RunResult Run(const std::string& args) const {
        return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY TZ=UTC " + std::string(TILECAIRN_EXE) +
                          " --headless --data-dir " + dir.string() + " " + args + " 2>&1");
    }
    RunResult Autoplay(int levels, const std::string& args) const {
        return Run("--autoplay --levels " + std::to_string(levels) + " --seed 3 --report " +
                   (dir / "report.json").string() + " " + args);
    }
    nlohmann::json Dump() const {
        const RunResult r = RunCommand(std::string(TILECAIRN_EXE) + " --prefs-dump --data-dir " +
                                       dir.string() + " 2>/dev/null");
        return nlohmann::json::parse(r.out, nullptr, false);
    }
    int Stored(const char* key) const {
        const nlohmann::json dump = Dump();
        return dump.contains(key) ? dump[key]["value"].get<int>() : -1;
    }
};

TEST_F(DailyRewardsExecutableTest, AClaimThenRestarts24And48HoursLaterLeaveTheDayAt1Then2Then0) {
    // Past the tutorial first, so the menu waits for Play.
    ASSERT_EQ(Autoplay(1, "--start-scene Game --now 2026-12-25T09:00:00").status, 0);
    // The bot claims the day the panel offers, 1.1 s after the menu opens.
    RunResult r = Autoplay(1, "--start-scene MainMenu --now 2026-12-25T10:00:00");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Stored("DAILY_BONUS_NUMBER_"), 1);
    EXPECT_EQ(Stored("DAILY_BONUS_DONT_SHOW_AGAIN"), 0);
    r = Autoplay(1, "--start-scene MainMenu --now 2026-12-26T10:00:02");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Stored("DAILY_BONUS_NUMBER_"), 2);
    // Two days after that claim the row starts again (a plain run claims nothing).
    r = Run("--seconds 3 --start-scene MainMenu --now 2026-12-28T10:00:04");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Stored("DAILY_BONUS_NUMBER_"), 0);
    EXPECT_EQ(Stored("DAILY_BONUS_DONT_SHOW_AGAIN"), 1);
    EXPECT_FALSE(Dump().contains("DAILY_BONUS_LAST_TIME_"));
}

TEST_F(DailyRewardsExecutableTest, TheServerSwitchesTheLeaderboardOnAndEachWinLowersTheRankByFive) {
    ASSERT_EQ(Autoplay(2, "--start-scene Game").status, 0);
    EXPECT_FALSE(Dump().contains("PlayerRank")) << "off in the shipped data";
    EXPECT_FALSE(Dump().contains("MultiplayerPlayed"));

    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "server" / "bytebrew");
    std::ofstream(dir / "server" / "bytebrew" / "GeneralData")
        << R"({"ShowLeaderBoardLevelComplete": true})";
    RunResult r = Autoplay(1, "--start-scene Game");
    ASSERT_EQ(r.status, 0) << r.out;
    const int afterOne = Stored("PlayerRank");
    EXPECT_EQ(Stored("MultiplayerPlayed"), 1);
    ASSERT_GE(afterOne, 5000 - 5);
    EXPECT_LE(afterOne, 5999 - 5);
    r = Autoplay(2, "--start-scene Game");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Stored("PlayerRank"), afterOne - 2 * 5) << "two more wins";
    EXPECT_EQ(Stored("MultiplayerPlayed"), 1);
}

}  // namespace
