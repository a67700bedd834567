/// @file BalanceTest.cpp
/// The balancing sweep: the same sweep gives the same report byte for byte
/// however it is spread (one process, workers, shards joined later); a
/// level list that makes one level harder shows up as that level alone; the
/// skills play differently; the report's figures add up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Balance.h"
#include "app/BalanceReport.h"
#include "support/AppProcess.h"
#include "support/ServerFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunTilecairn;

// Gives each sweep its own subfolder of one folder per test, so runs within a test can be compared
// with each other, and TearDown removes them all together.
class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override { dir = support::FreshDataFolder("tilecairn-balance"); }
    void TearDown() override { fs::remove_all(dir); }
    // Returns a string because the path is spliced into a command line; the checks that read files
    // back build the same path from dir.
    std::string Out(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

// Runs one sweep three ways, alone, with three workers and as two shards merged afterwards, then
// holds the other two against the lone run, so a result that depends on the order in which runs
// finish fails here.
TEST_F(BalanceTest, OneReportWhateverTheJobsOrShards) {
    // Two levels, one seed and two skills make 2 x 1 x 2 = 4 runs. The skills are asked for as
    // random,strong on purpose, since the report must list strong first.
    const std::string sweep = "--balance --levels 1-2 --seeds 1 --skill random,strong ";
    const auto alone = RunTilecairn(sweep + "--jobs 1 --out " + Out("alone"));
    ASSERT_EQ(alone.status, 0) << alone.out;
    const auto workers = RunTilecairn(sweep + "--jobs 3 --out " + Out("workers"));
    ASSERT_EQ(workers.status, 0) << workers.out;
    // Both shards write into the same folder, because the merge below takes a single folder and
    // must find every run of the sweep in it.
    for (const char* shard : {"1/2", "2/2"}) {
        const auto part = RunTilecairn(sweep + "--shard " + shard + " --out " + Out("shards"));
        ASSERT_EQ(part.status, 0) << part.out;
    }
    const auto merged = RunTilecairn("--merge " + Out("shards") + " --out " + Out("merged"));
    ASSERT_EQ(merged.status, 0) << merged.out;

    const std::string json = ReadFile(dir / "alone" / "balance.json");
    // Without this check, reports that all came back empty would compare equal and the loop below
    // would pass.
    ASSERT_FALSE(json.empty());
    for (const char* other : {"workers", "merged"}) {
        EXPECT_EQ(ReadFile(dir / other / "balance.json"), json) << other;
        EXPECT_EQ(ReadFile(dir / other / "balance.csv"), ReadFile(dir / "alone" / "balance.csv"));
        EXPECT_EQ(ReadFile(dir / other / "balance.svg"), ReadFile(dir / "alone" / "balance.svg"));
    }
    const nlohmann::json report = nlohmann::json::parse(json);
    // Skills in one order whatever order they were asked in.
    EXPECT_EQ(report["skills"], (nlohmann::json{"strong", "random"}));
    // One entry per skill and level, so 2 x 2 = 4, each resting on the single seed's run.
    ASSERT_EQ(report["levels"].size(), 4u);
    for (const auto& level : report["levels"]) {
        EXPECT_EQ(level["runs"], 1);
        EXPECT_GT(level["goal"].get<int>(), 0);
        EXPECT_GE(level["colours"].get<int>(), 2);
        // The bounds may equal the rate: with one run it is 0 or 1, and an end of the interval can
        // coincide with it.
        EXPECT_LE(level["winLow"].get<double>(), level["winRate"].get<double>());
        EXPECT_GE(level["winHigh"].get<double>(), level["winRate"].get<double>());
    }
    // The strong bot wins the first levels; a won level paid its cash.
    const auto& strong = report["levels"][0];
    EXPECT_EQ(strong["skill"], "strong");
    EXPECT_EQ(strong["wins"], 1);
    EXPECT_GT(strong["cash"]["mean"].get<double>(), 0);
    EXPECT_NE(ReadFile(dir / "alone" / "balance.svg").find("<polyline"), std::string::npos);
}

// Plays levels 6 to 8 twice with the same seed, the second time from a changed level list, so
// level 7 has an untouched neighbour on either side to show that nothing else moved.
TEST_F(BalanceTest, AHarderLevelSevenIsTheOnlyLevelThatMoves) {
    const auto before =
        RunTilecairn("--balance --levels 6-8 --seeds 1 --jobs 1 --out " + Out("before"));
    ASSERT_EQ(before.status, 0) << before.out;
    // The level list as the game has it, but level 7 asks for three times the tiles.
    const fs::path harder = dir / "harder";
    fs::create_directories(harder / "server" / "bytebrew");
    std::string list = "{\"levelsData\":[";
    // Entries carry no level number, only their place in the array, so the list starts at level 1
    // although the sweep plays 6 to 8.
    for (int level = 1; level <= 8; ++level) {
        // The usual target for level 7 would be 90 + 70 = 160, and 480 is three times that; levels
        // 6 and 8 keep 150 and 170.
        const int target = level == 7 ? 480 : 90 + 10 * level;
        list += std::string(level > 1 ? "," : "") +
                "{\"time\":" + std::to_string(210 + 10 * level) +
                ",\"target\":" + std::to_string(target) + "}";
    }
    // The stream is a temporary that closes at the end of this statement, so the whole list is on
    // disk before the next process starts.
    std::ofstream(harder / "server" / "bytebrew" / "LevelData") << list << "]}";
    const auto after =
        RunTilecairn("--balance --levels 6-8 --seeds 1 --jobs 1 --data-dir " + harder.string() +
                     " --compare " + Out("before") + "/balance.json --out " + Out("after"));
    ASSERT_EQ(after.status, 0) << after.out;
    EXPECT_NE(after.out.find("level 7 "), std::string::npos) << after.out;
    // Searches the whole output, so any other message naming level 6 or 8 in this form would fail
    // the test too.
    EXPECT_EQ(after.out.find("level 6 "), std::string::npos) << after.out;
    EXPECT_EQ(after.out.find("level 8 "), std::string::npos) << after.out;
    const std::string picture = ReadFile(dir / "after" / "compare.svg");
    EXPECT_NE(picture.find("1 level(s) moved"), std::string::npos);
    EXPECT_NE(picture.find("stroke-dasharray"), std::string::npos);
}

TEST_F(BalanceTest, RefusedCommandsAndBrokenShards) {
    // Status 2 marks a command refused for its arguments, such as a range running backwards, a
    // missing --out or shard 3 of 2; input that is accepted but cannot be merged ends with 1, as
    // below.
    for (const char* args :
         {"--balance --levels 3-1 --out x", "--balance --levels 1-2",
          "--balance --skill clever --out x", "--balance --shard 3/2 --out x", "--balance --out -",
          "--merge --out x", "--merge a --levels 1-2 --out x"}) {
        const auto run = RunTilecairn(args);
        EXPECT_EQ(run.status, 2) << args << ": " << run.out;
    }
    // A shard folder missing runs, or holding one twice, makes no report.
    fs::create_directories(dir / "part");
    std::ofstream(dir / "part" / "runs-1-of-2.jsonl")
        << app::BalanceRun{"strong", 1, 1, "Flower", 3, 100, 220, "won", "goal reached"}.Line()
        << "\n"
        << app::BalanceRun{"strong", 1, 2, "Flower", 3, 100, 220, "won", "goal reached"}.Line()
        << "\n";
    // Repeats seed 2 of the same skill and level, which the first shard already holds. Both shards
    // of two are present, so the repeated run is what the merge must report.
    std::ofstream(dir / "part" / "runs-2-of-2.jsonl")
        << app::BalanceRun{"strong", 1, 2, "Flower", 3, 100, 220, "won", "goal reached"}.Line()
        << "\n";
    const auto twice = RunTilecairn("--merge " + Out("part") + " --out " + Out("m"));
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.out.find("is there twice"), std::string::npos) << twice.out;
    // A failed merge must leave no report behind that could be taken for a complete one.
    EXPECT_FALSE(fs::exists(dir / "m" / "balance.json"));
}

// Builds ten runs by hand, so each figure can be worked out on paper without playing a level.
TEST(BalanceReportTest, FiguresOfALevel) {
    std::vector<app::BalanceRun> runs;
    for (int seed = 1; seed <= 10; ++seed) {
        app::BalanceRun r{"weak",
                          4,
                          seed,
                          "Flower",
                          4,
                          120,
                          240,
                          seed <= 7 ? "won" : "failed",
                          seed <= 7 ? "goal reached" : "out of space"};
        // Seconds run 10, 20, up to 100, and only the seven won runs pay 60, which gives a cash
        // mean of 7 x 60 / 10 = 42.
        r.seconds = 10.0 * seed;
        r.cash = seed <= 7 ? 60 : 0;
        runs.push_back(r);
    }
    std::string error;
    const auto report = app::BalanceReport::FromRuns(runs, {"weak"}, &error);
    ASSERT_TRUE(report) << error;
    const app::BalanceLevel& l = report->levels.at(0);
    EXPECT_DOUBLE_EQ(l.winRate, 0.7);
    // Wilson's 95 % interval for 7 of 10.
    EXPECT_NEAR(l.winLow, 0.3968, 1e-4);
    EXPECT_NEAR(l.winHigh, 0.8922, 1e-4);
    // Percentiles interpolate between sorted runs. The median lies halfway between 50 and 60; p10
    // sits at position 0.1 x 9 = 0.9, so 10 + 0.9 x 10 = 19; p90 sits at 8.1, so 90 + 0.1 x 10 =
    // 91.
    EXPECT_DOUBLE_EQ(l.seconds.median, 55);
    EXPECT_DOUBLE_EQ(l.seconds.p10, 19);
    EXPECT_DOUBLE_EQ(l.seconds.p90, 91);
    // The three lost runs, seeds 8 to 10, make up both this rate and the next: 3 / 10.
    EXPECT_DOUBLE_EQ(l.reviveRate, 0.3);
    EXPECT_DOUBLE_EQ(l.outOfSpaceRate, 0.3);
    EXPECT_DOUBLE_EQ(l.cash.mean, 42);
    // What it writes it reads back, figure for figure.
    const auto back = app::BalanceReport::FromJson(report->Json(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Json(), report->Json());
    // A report compared with its own copy must show no moved level, so the round trip may not
    // shift a figure enough to count as a change.
    EXPECT_TRUE(app::CompareReports(*report, *back).empty());
}

}  // namespace
