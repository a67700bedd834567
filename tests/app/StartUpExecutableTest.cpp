/// @file StartUpExecutableTest.cpp
/// The executable starting on the splash: the session count across runs,
/// a fresh headless run that reaches the first level by itself, a
/// deterministic bot through the splash and menu, and --start-scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/AppProcess.h"

namespace {

namespace fs = std::filesystem;

using testsupport::RunResult;
using testsupport::RunTilecairn;

// These tests launch the executable on a folder of their own and read what it leaves behind: exit
// status, log text, dumped preferences, the analytics file or the bot's report. Tests about
// sessions reuse one data folder across launches so that counts build up, while the test of equal
// reports gives each run a new folder so that both start from the same state.
class StartUpExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("tilecairn-startup-exe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids recur, so a folder left by a run that died before TearDown could otherwise
        // bring in old sessions.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StartUpExecutable, EachLaunchCountsOneSession) {
    const std::string data = (dir / "data").string();
    for (int run = 1; run <= 3; ++run) {
        RunResult r = RunTilecairn("--headless --seconds 3.5 --seed 3 --data-dir " + data);
        ASSERT_EQ(r.status, 0) << r.out;
        RunResult dump = RunTilecairn("--prefs-dump --data-dir " + data);
        const nlohmann::json prefs = nlohmann::json::parse(dump.out);
        ASSERT_TRUE(prefs.contains("SDKsessionNumber")) << dump.out;
        // The dump launches between the runs must not count as sessions: after run 2, one dump has
        // already happened and the value is still expected to be 2.
        EXPECT_EQ(prefs["SDKsessionNumber"]["value"], run);
    }
}

TEST_F(StartUpExecutable, AFreshHeadlessRunPassesTheSplashAndMenuIntoTheFirstLevel) {
    RunResult r = RunTilecairn("--headless --seconds 11 --seed 3 --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Scene loaded: Splash"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Scene loaded: MainMenu"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  scene       Game"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  level       0,"), std::string::npos) << r.out;
}

TEST_F(StartUpExecutable, EveryRunReportsTheSdkVersionOnceAndTheLaunchWaitInSeconds) {
    const std::string data = (dir / "data").string();
    // Reads the whole file again at each call, so the result is a total over all launches so far:
    // 1 SDKInfo entry after the first run, 2 after the second.
    auto count = [&](const std::string& name, int* seconds) {
        int n = 0;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // With exceptions off, a malformed line parses to a discarded value, which is not an
            // object and is skipped.
            const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_object() || entry.value("service", "") != "firebase" ||
                entry.value("name", "") != name)
                continue;
            ++n;
            if (name == "SDKInfo") {
                EXPECT_EQ(entry["params"][0][1], "Corvantics_4.3");
            }
            // The last matching entry wins. Pass null for names whose first parameter is not a
            // number, as for SDKInfo, because the conversion throws on a string.
            if (seconds) *seconds = entry["params"][0][1].get<int>();
        }
        return n;
    };
    // The second session waits for a launch ad, and reports how long it took.
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(RunTilecairn("--headless --seconds 11 --seed 3 --data-dir " + data).status, 0);
        EXPECT_EQ(count("SDKInfo", nullptr), run);
    }
    // Starting at -1 makes the range check below fail if no entry was read.
    int seconds = -1;
    // One entry after two launches means that only one of the sessions reported a wait.
    EXPECT_EQ(count("SDKStartTime", &seconds), 1);
    EXPECT_GE(seconds, 0);
}

TEST_F(StartUpExecutable, TheBotThroughTheSplashGivesTheSameReportTwice) {
    // The name picks both the data folder and the report file, so the second run cannot see
    // progress stored by the first.
    auto play = [&](const std::string& name) {
        const fs::path report = dir / (name + ".json");
        RunResult r = RunTilecairn("--headless --autoplay --levels 3 --seed 11 --data-dir " +
                                   (dir / name).string() + " --report " + report.string());
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream in(report);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string first = play("a");
    // A missing report reads as empty text, and two empty texts are equal, so the first must show
    // a won level before the comparison means anything.
    EXPECT_NE(first.find("\"won\""), std::string::npos) << first;
    // The comparison is on raw text, so a path or clock time written into the report would break
    // it.
    EXPECT_EQ(first, play("b"));
}

TEST_F(StartUpExecutable, StartSceneOpensANamedSceneAndRefusesAnUnknownOne) {
    RunResult game =
        RunTilecairn("--start-scene Game --headless --seconds 0.5 --data-dir " + dir.string());
    EXPECT_EQ(game.status, 0);
    EXPECT_NE(game.out.find("  scene       Game"), std::string::npos) << game.out;
    // The named scene has to replace the splash, not follow it, so the splash must not appear in
    // the log at all.
    EXPECT_EQ(game.out.find("Scene loaded: Splash"), std::string::npos) << game.out;
    RunResult none =
        RunTilecairn("--start-scene Nowhere --headless --seconds 0.5 --data-dir " + dir.string());
    EXPECT_EQ(none.status, 2);
}

}  // namespace
