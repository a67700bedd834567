/// @file ExecutableTest.cpp
/// The real tilecairn executable: the run without a display, store dump,
/// damaged store, refused options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/FolderTest.h"

namespace {

namespace fs = std::filesystem;

using testsupport::RunResult;
using testsupport::RunTilecairn;

using ExecutableTest = testsupport::FolderTest;

/// The executable with no display, the player's data folder under
/// dir/home and temporary files under dir/tmp.
RunResult RunWithoutDisplay(const fs::path& dir, const std::string& args) {
    // The tmp folder has to exist before the run, because TMPDIR names it and a later check lists
    // it. The home folder is left unmade on purpose: if it holds anything afterwards, the
    // executable put it there.
    fs::create_directories(dir / "tmp");
    // Both display variables are unset so that a desktop session running the tests cannot lend the
    // executable a window. Standard error is folded into the captured output, so notices and
    // results are searched together.
    return testsupport::RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + (dir / "home").string() +
        " TMPDIR=" + (dir / "tmp").string() + " " + TILECAIRN_EXE + " " + args + " 2>&1");
}

TEST_F(ExecutableTest, WithoutADisplayADemonstrationPlaysOnAThrowAwayStore) {
    const RunResult r = RunWithoutDisplay(dir, "--seed 7");
    EXPECT_EQ(r.status, 0) << r.out;
    // Cutting at the first newline compares the whole opening line, so the notice must come before
    // any other output.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "tilecairn: no display found: a headless demonstration, the bot plays 3 levels on a "
              "throw-away store (your saved game is untouched)")
        << r.out;
    EXPECT_NE(r.out.find("autoplay seed 7: 3 levels"), std::string::npos) << r.out;
    // The player's folder is never made, and the throw-away one is gone.
    EXPECT_FALSE(fs::exists(dir / "home" / "tilecairn")) << r.out;
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << r.out;
}

TEST_F(ExecutableTest, WithoutADisplayANamedDataFolderIsPlayedAndSaid) {
    const RunResult r =
        RunWithoutDisplay(dir, "--data-dir " + (dir / "data").string() + " --seconds 1");
    EXPECT_EQ(r.status, 0) << r.out;
    // A reverse search starting at position 0 can match only there, so a result of 0 means the
    // output begins with this notice. The newline at its end pins the path too: a longer folder
    // name would not match.
    EXPECT_EQ(r.out.rfind("tilecairn: no display found, running headless on the store in " +
                              (dir / "data").string() + "\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("tilecairn headless run"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
}

TEST_F(ExecutableTest, DamagedStoreIsKeptAsideAndTheDumpAloneIsOnStandardOutput) {
    {
        // The inner block closes the stream, so the bytes are written out before the executable
        // starts.
        std::ofstream garbage(dir / "prefs.sqlite", std::ios::binary);
        garbage << "this is not a preference store, just some words the player's disk held";
    }
    // What --prefs-dump prints can be piped straight into a JSON reader: the
    // warning about the damaged store goes to standard error.
    const RunResult r = testsupport::RunCommand(std::string(TILECAIRN_EXE) + " --data-dir " +
                                                dir.string() + " --prefs-dump 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    // With exceptions off, unreadable text parses to a discarded value, which equals nothing. A
    // warning mixed into the output therefore fails this comparison instead of throwing.
    EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false), nlohmann::json::object()) << r.out;
    int kept = 0;
    // Only the start of the name is matched, since the rest is not fixed here.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) ++kept;
    EXPECT_EQ(kept, 1) << r.out;
}

TEST_F(ExecutableTest, BadOptionsExitWithStatusTwo) {
    RunResult r = RunTilecairn("--levels zero");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--levels needs a whole number"), std::string::npos) << r.out;
}

TEST_F(ExecutableTest, IgnoredOrRepeatedOptionsAreRefusedWithOneLineAndStatusTwo) {
    struct Case {
        std::string args;
        std::string reason;
    };
    const Case cases[] = {
        {"--seed 1 --seed 2", "--seed is given twice"},
        {"--levels 3", "--levels is for the bot: add --autoplay"},
        {"--report r.json", "--report is for the bot: add --autoplay"},
        {"--lose", "--lose is for the bot: add --autoplay"},
        {"--headless --screenshot a.png --after 1",
         "--screenshot needs the window: it cannot be used with --headless"},
        {"--autoplay --screenshot a.png", "--screenshot needs the window, and there is no display"},
        {"--sound-report s.txt", "--sound-report needs the window, and there is no display"},
        {"--after 2", "--after times a --screenshot, and none goes with it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Each case names this test's folder, so the single check after the loop covers them all.
        const RunResult r = RunTilecairn("--data-dir " + dir.string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << r.out;
        // The whole output is compared, so a second complaint fails too. For --lose it must be
        // exactly "tilecairn: --lose is for the bot: add --autoplay (see --help)" and a newline.
        EXPECT_EQ(r.out, "tilecairn: " + c.reason + " (see --help)\n");
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "a refused run touched the store";
}

}  // namespace
