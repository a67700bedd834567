/// @file RefusedInputTest.cpp
/// The real executable refuses what it cannot honour (numbers out of range,
/// an empty data folder, input scripts that are no script files, output
/// files that cannot be written) with a message and a failing exit status,
/// instead of doing something else and reporting success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/AppProcess.h"
#include "support/FolderTest.h"

namespace {

namespace fs = std::filesystem;

using testsupport::RunResult;
using testsupport::RunTilecairn;

// Starts the real executable with input or output it cannot honour and checks both the exit status
// and the reason it prints. Bad numbers and unusable input scripts must give status 2, while a
// report or recording that cannot be saved gives status 1. The arguments pass through a shell, so
// quotes in them are resolved before the game sees them.
class RefusedInputTest : public testsupport::FolderTest {
protected:
    // Starts with a space so that it can be appended straight to other arguments.
    std::string DataDir() const { return " --data-dir " + dir.string(); }
};

TEST_F(RefusedInputTest, NumbersOutsideTheirRangeExitWithStatusTwoAndAReason) {
    struct Case {
        std::string args;
        std::string reason;
    };
    // The quotes around 16 keep its leading space, and '' arrives as an empty argument. inf, nan,
    // 0x10 and 1e3 are forms that C's strtod accepts, so they show that the option takes plain
    // decimals only. The second seed is one more than the largest 64-bit unsigned number.
    for (const Case& c : {
             Case{"--seconds 40000000", "--seconds needs seconds from 0 to 1000000"},
             Case{"--seconds inf", "--seconds needs seconds from 0 to 1000000"},
             Case{"--seconds nan", "--seconds needs seconds from 0 to 1000000"},
             Case{"--seconds 0x10", "--seconds needs seconds from 0 to 1000000"},
             Case{"--seconds 1e3", "--seconds needs seconds from 0 to 1000000"},
             Case{"--seconds ' 16'", "--seconds needs seconds from 0 to 1000000"},
             Case{"--after -0.5 --screenshot a.png", "--after needs seconds from 0 to 1000000"},
             Case{"--levels 2147483647", "--levels needs a whole number from 1 to 100000"},
             Case{"--levels +3", "--levels needs a whole number from 1 to 100000"},
             Case{"--seed 0x10", "--seed needs a whole number from 0 to 18446744073709551615"},
             Case{"--seed 18446744073709551616", "--seed needs a whole number from 0"},
             Case{"--data-dir ''", "--data-dir needs a folder (an empty name is refused)"},
         }) {
        RunResult r = RunTilecairn(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(RefusedInputTest, InputScriptsThatAreNoScriptFilesAreRefused) {
    const fs::path folder = dir / "a-folder";
    fs::create_directories(folder);
    struct Case {
        std::string file;
        std::string reason;
    };
    // /dev/zero can be opened and never ends, so a reader that did not check the file type first
    // would not finish.
    for (const Case& c : {Case{folder.string(), folder.string() + " is not a regular file"},
                          Case{"/dev/zero", "/dev/zero is not a regular file"},
                          Case{(dir / "missing.txt").string(), "cannot read"}}) {
        RunResult r = RunTilecairn("--headless --seconds 1 --input-script " + c.file + DataDir());
        EXPECT_EQ(r.status, 2) << c.file << "\n" << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.file << "\n" << r.out;
    }
    // One byte over the limit: refused by its size, before a byte is parsed.
    const fs::path big = dir / "big.txt";
    // 67108865 is 64 * 1024 * 1024 + 1. truncate sets the size without writing data, so the big
    // file is made quickly.
    testsupport::RunCommand("truncate -s 67108865 " + big.string());
    RunResult r = RunTilecairn("--headless --seconds 1 --input-script " + big.string() + DataDir());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("is larger than the limit of 67108864 bytes for an input script"),
              std::string::npos)
        << r.out;
}

TEST_F(RefusedInputTest, OutputFilesThatCannotBeWrittenFailTheRun) {
    // /dev/full opens normally and fails each write with "No space left on device", so the error
    // shows only if the game checks its writes and not just the opening.
    for (std::string option : {"--report", "--record-script"}) {
        RunResult r = RunTilecairn("--headless --autoplay --levels 1 --seed 7 " + option +
                                   " /dev/full" + DataDir());
        EXPECT_EQ(r.status, 1) << option << "\n" << r.out;
        EXPECT_NE(r.out.find("was not saved: cannot write /dev/full: No space left on device"),
                  std::string::npos)
            << option << "\n"
            << r.out;
    }
    // Here the opening itself fails, because the folder is missing; the game must report that
    // instead of creating the folder.
    RunResult r = RunTilecairn("--headless --autoplay --levels 1 --seed 7 --report " +
                               (dir / "no-such-folder" / "r.json").string() + DataDir());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("No such file or directory"), std::string::npos) << r.out;
}

}  // namespace
