/// @file KillTest.cpp
/// Saved progress survives the game being killed mid-level: a headless
/// autoplay is killed with SIGKILL at random moments and restarted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"

namespace {

namespace fs = std::filesystem;

struct Progress {
    int level = -1;
    int cash = -1;
    bool ok = false;
};

/// Reads the store through the executable's own dump, as support would.
Progress Dump(const fs::path& dir) {
    const std::string command =
        std::string(TILECAIRN_EXE) + " --prefs-dump --data-dir " + dir.string() + " 2>/dev/null";
    const testsupport::RunResult dump = testsupport::RunCommand(command);
    if (dump.status != 0) return {};
    const auto json = nlohmann::json::parse(dump.out, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return {};
    Progress p;
    p.ok = true;
    p.level = json.contains("_clevel") ? json["_clevel"]["value"].get<int>() : 0;
    p.cash = json.contains("Cash") ? json["Cash"]["value"].get<int>() : 0;
    return p;
}

pid_t StartAutoplay(const fs::path& dir, int seed) {
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        const std::string seedText = std::to_string(seed);
        execl(TILECAIRN_EXE, TILECAIRN_EXE, "--headless", "--autoplay", "--levels", "200", "--seed",
              seedText.c_str(), "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

TEST(KillTest, ProgressIsNeverBehindWhatWasStoredAndNeverCorrupted) {
    const fs::path dir = fs::temp_directory_path() / ("tilecairn-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("kill timing seed " + std::to_string(seed));

    Progress last{0, 0, true};
    for (int round = 0; round < 6; ++round) {
        pid_t child = StartAutoplay(dir, round + 1);
        ASSERT_GT(child, 0);
        // Each run passes the splash and the menu before it plays.
        std::this_thread::sleep_for(std::chrono::milliseconds(500 + random() % 900));
        // What a second process sees stored just before the kill must survive it.
        Progress seen = Dump(dir);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        Progress after = Dump(dir);
        ASSERT_TRUE(after.ok) << "round " << round << ": the store did not open";
        if (seen.ok) {
            // The bot buys nothing with cash, so stored cash only grows.
            EXPECT_GE(after.level, seen.level) << "round " << round;
            EXPECT_GE(after.cash, seen.cash) << "round " << round;
        }
        EXPECT_GE(after.level, last.level) << "round " << round << ": the level went back";
        EXPECT_GE(after.cash, 0) << "round " << round;
        last = after;
    }
    EXPECT_GT(last.level, 0) << "the runs made no progress at all";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << "a store was found damaged: " << entry.path();
    fs::remove_all(dir);
}

}  // namespace
