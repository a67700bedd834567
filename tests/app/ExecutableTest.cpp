/// @file ExecutableTest.cpp
/// The real tilecairn executable: headless run, store dump, damaged store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/AppProcess.h"
#include "support/FolderTest.h"

namespace {

namespace fs = std::filesystem;

using testsupport::RunResult;
using testsupport::RunTilecairn;

using ExecutableTest = testsupport::FolderTest;

TEST_F(ExecutableTest, WithoutADisplayItRunsHeadlessAndPrintsASummary) {
    RunResult r = RunTilecairn("--data-dir " + dir.string() + " --seconds 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("no display found, running headless"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tilecairn headless run"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
}

TEST_F(ExecutableTest, DamagedStoreIsKeptAsideAndDumpStartsEmpty) {
    {
        std::ofstream garbage(dir / "prefs.sqlite", std::ios::binary);
        garbage << "this is not a preference store, just some words the player's disk held";
    }
    RunResult r = RunTilecairn("--data-dir " + dir.string() + " --prefs-dump");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("{}"), std::string::npos) << r.out;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) ++kept;
    EXPECT_EQ(kept, 1) << r.out;
}

TEST_F(ExecutableTest, BadOptionsExitWithStatusTwo) {
    RunResult r = RunTilecairn("--levels zero");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--levels needs a whole number"), std::string::npos) << r.out;
}

}  // namespace
