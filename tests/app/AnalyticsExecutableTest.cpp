/// @file AnalyticsExecutableTest.cpp
/// The analytics log seen from outside: the real executable headless,
/// writing analytics.jsonl into its data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::RunTilecairn;

// Launches the executable on prepared data folders and checks the analytics log and console output
// it leaves. Each test takes one or more named folders under its own base, places served documents
// or an old log in them, and runs the game with a fixed seed. Lines then parses the log, and Row
// flattens a line to text for comparison. The base folder is removed at the end, so nothing
// carries over from one test to another.
class AnalyticsExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        base = fs::temp_directory_path() /
               ("tilecairn-analytics-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed process could have left a folder under a reused id, and the tests need an empty
        // start.
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path Folder(const std::string& name) {
        const fs::path dir = base / name;
        fs::create_directories(dir / "server" / "bytebrew");
        return dir;
    }
    static std::vector<nlohmann::json> Lines(const fs::path& dir) {
        std::vector<nlohmann::json> out;
        std::istringstream in(ReadFile(dir / "analytics.jsonl"));
        // parse throws on a line that is not JSON, so every use of this helper also checks that
        // the log is well formed.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    /// "service kind name [params]" of each line, for comparing with a list.
    static std::string Row(const nlohmann::json& line) {
        // The dump keeps the order of the parameter pairs, so comparing rows checks that order as
        // well.
        return line["service"].get<std::string>() + " " + line["kind"].get<std::string>() + " " +
               line["name"].get<std::string>() + " " + line["params"].dump();
    }
    fs::path base;
};

TEST_F(AnalyticsExecutableTest, TwoFreshFoldersGetTheSameLogWithLevelOneInTheOrderOfTheCalls) {
    const fs::path a = Folder("a"), b = Folder("b");
    for (const fs::path& dir : {a, b})
        ASSERT_EQ(
            RunTilecairn("--headless --autoplay --levels 2 --seed 7 --data-dir " + dir.string())
                .status,
            0);
    const std::string first = ReadFile(a / "analytics.jsonl");
    ASSERT_FALSE(first.empty());
    // Compares the raw bytes, so the t field of each line has to match too: the times written must
    // not depend on when or how fast a run happens.
    EXPECT_EQ(first, ReadFile(b / "analytics.jsonl"));

    std::vector<std::string> start, win;
    // Drops everything logged before level 1 starts; the level_start row switches it on and is
    // itself the first row kept.
    bool inLevelOne = false;
    for (const nlohmann::json& line : Lines(a)) {
        const std::string row = Row(line);
        if (row == R"(bytebrew custom level_start [["level_ID","1"],["environment","LVL"]])")
            inLevelOne = true;
        // stack_complete lines are left out so that the lists hold just the rows around start and
        // win. Rows go to start until the first LevelComplete; from then on win is no longer
        // empty, so every later row joins it.
        if (!inLevelOne || line["name"] == "stack_complete") continue;
        (win.empty() && line["name"] != "LevelComplete" ? start : win).push_back(row);
        // The last row of the win is stored before this check ends the loop, so it is still there
        // as win[5], and nothing from level 2 gets in.
        if (row == R"(bytebrew progression Completed [["environment","Levels"],["stage","1"]])")
            break;
    }
    EXPECT_EQ(start,
              (std::vector<std::string>{
                  R"(bytebrew custom level_start [["level_ID","1"],["environment","LVL"]])",
                  R"(bytebrew progression Started [["environment","Levels"],["stage","1"]])",
                  R"(bytebrew custom LevelStart [["LevelNo","1"],["LevelType","Classic"]])",
                  R"(bytebrew progression Started [["environment","Classic"],["stage","1"]])",
                  R"(firebase event LevelStart [["LevelType","Classic"],["LevelNo",1],)"
                  R"(["LevelFailReason","NotApplicable"]])"}));
    // Stops here on any other count, since the checks below index up to win[5].
    ASSERT_EQ(win.size(), 6u);
    // rfind with position 0 can match only at the start, which makes it a prefix test; the time
    // taken follows the prefix and is left open.
    EXPECT_EQ(
        win[0].rfind(
            R"(bytebrew custom LevelComplete [["LevelNo","1"],["LevelType","Classic"],["TimeTaken",)",
            0),
        0u)
        << win[0];
    EXPECT_NE(win[0].find(R"(["InterWatched","0"],["RVWatched","0"]])"), std::string::npos);
    EXPECT_EQ(win[1],
              R"(bytebrew progression Completed [["environment","Classic"],["stage","1"]])");
    EXPECT_EQ(win[2], R"(firebase event LevelComplete [["LevelType","Classic"],["LevelNo",1],)"
                      R"(["LevelFailReason","NotApplicable"]])");
    EXPECT_EQ(win[3].rfind(R"(bytebrew custom level_ad [["level_ID","1"],["total_ads","0"])", 0),
              0u);
    EXPECT_EQ(
        win[4].rfind(
            R"(bytebrew custom level_complete [["level_ID","1"],["environment","LVL"],["time",)",
            0),
        0u);
    EXPECT_EQ(win[5], R"(bytebrew progression Completed [["environment","Levels"],["stage","1"]])");
    for (const nlohmann::json& line : Lines(a)) ASSERT_TRUE(line["t"].is_number());
}

TEST_F(AnalyticsExecutableTest, ARemoteLevelListIsTakenAndABrokenOneLeavesTheFormulaWithOneLine) {
    const fs::path good = Folder("good"), broken = Folder("broken");
    std::string twenty = "{\"levelsData\":[";
    // Twenty equal entries, as the list has to be long enough to be used in place of the formula.
    for (int k = 0; k < 20; ++k)
        twenty += std::string(k ? "," : "") + "{\"time\":120,\"target\":40}";
    std::ofstream(good / "server" / "bytebrew" / "LevelData") << twenty << "]}";
    // Cut off in the middle of the first entry, so the text cannot be parsed.
    std::ofstream(broken / "server" / "bytebrew" / "LevelData") << "{\"levelsData\":[{\"time\":";
    // Four seconds of play leave room for the 3 s after which loading ends and the levelDataAfter
    // line is printed.
    const auto taken = RunTilecairn("--headless --seconds 4 --seed 3 --data-dir " + good.string());
    EXPECT_NE(taken.out.find("levelDataAfter{\"levelsData\":[{\"target\":40,\"time\":120}"),
              std::string::npos)
        << taken.out;
    const auto kept = RunTilecairn("--headless --seconds 4 --seed 3 --data-dir " + broken.string());
    // The empty list shows that nothing of the broken text was taken, so levels get their numbers
    // from the formula.
    EXPECT_NE(kept.out.find("levelDataAfter{\"levelsData\":[]}"), std::string::npos);
    size_t lines = 0;
    // Counts the occurrences by searching again one character after each hit: none would mean a
    // silent failure, two a repeated message.
    for (size_t at = kept.out.find("could not be read"); at != std::string::npos;
         at = kept.out.find("could not be read", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(AnalyticsExecutableTest, AForeignAnalyticsFileIsMovedAsideAndANewOneStarted) {
    const fs::path dir = Folder("foreign");
    std::ofstream(dir / "analytics.jsonl") << "this is not ours\n";
    const auto run = RunTilecairn("--headless --seconds 1 --seed 3 --data-dir " + dir.string());
    EXPECT_NE(run.out.find("is not an analytics log; moved aside"), std::string::npos) << run.out;
    // The old content must survive unchanged under the new name.
    EXPECT_EQ(ReadFile(dir / "analytics.jsonl.damaged"), "this is not ours\n");
    // Lines would throw on the foreign text, so this also shows that the new file holds none of
    // it.
    EXPECT_FALSE(Lines(dir).empty());
    // A file of ours is appended to on the next launch.
    const size_t before = Lines(dir).size();
    RunTilecairn("--headless --seconds 1 --seed 3 --data-dir " + dir.string());
    EXPECT_GT(Lines(dir).size(), before);
    // A second file set aside would mean that the game had failed to recognise its own log.
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.damaged-1"));
}

}  // namespace
