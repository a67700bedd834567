/// @file MetaProgressExecutableTest.cpp
/// Islands and monuments as the executable shows them: what three won
/// levels leave in the store.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/FolderTest.h"

namespace {

using MetaProgressExecutableTest = testsupport::FolderTest;

TEST_F(MetaProgressExecutableTest, ThreeWonLevelsPayTheirGoalsAsCurrencyAndUpgradeTheStatueOnce) {
    const std::string data = " --data-dir " + dir.string();
    const auto run = testsupport::RunTilecairn(
        "--start-scene Game --headless --autoplay --levels 3 "
        "--seed 11 --report " +
        (dir / "r.json").string() + data);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto report = nlohmann::json::parse(testsupport::ReadFile(dir / "r.json"));
    for (const auto& level : report["levels"]) ASSERT_EQ(level["result"], "won") << level;

    const auto dump = testsupport::RunCommand(std::string(TILECAIRN_EXE) + " --prefs-dump" + data +
                                              " 2>/dev/null");
    const auto prefs = nlohmann::json::parse(dump.out);
    // The tutorial's goal of 30, then levels 1 and 2 at the built-in 90 + 10 n.
    EXPECT_EQ(prefs["Currency"]["value"], 30 + 100 + 110) << dump.out;
    EXPECT_EQ(prefs["HasToShowUnlocking"]["value"], 1);
    // Level 2 opened the monument panel; the bot took its one upgrade and went on.
    EXPECT_EQ(prefs["MonumentProgress"]["value"], "1,0,0");
    EXPECT_EQ(prefs["_clevel"]["value"], 3);
}

}  // namespace
