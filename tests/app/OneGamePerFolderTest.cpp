/// @file OneGamePerFolderTest.cpp
/// The real executable on a shared or full data folder: a second game is
/// refused while the first runs, two first starts at once never fail the
/// one that gets the folder, and a full disk is reported rather than lied about.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"
#include "support/FolderTest.h"

// Drives the built game as separate processes against one data folder and judges it by exit
// status, printed text and stored values. Start launches a process without waiting and Wait turns
// its end into a status, which lets two games overlap; RunTilecairn serves where one run has to
// finish before the next step. Dump and Stored then read the folder back through the game's own
// --prefs-dump. Status 3 means the folder is in use, status 4 that progress could not be saved.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::RunTilecairn;

class OneGamePerFolderTest : public testsupport::FolderTest {
protected:
    /// Starts the executable without waiting; its output goes nowhere.
    static pid_t Start(const std::vector<std::string>& args) {
        // env drops both display variables, so the child sees no X11 or Wayland display even when
        // the tests run on a desktop.
        std::vector<std::string> all{"env",        "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                     TILECAIRN_EXE};
        all.insert(all.end(), args.begin(), args.end());
        // These are raw pointers into the strings of all, so they are taken only after the last
        // insert; a later insert could move the strings and leave the pointers dangling.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int Wait(pid_t pid) {
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        // A process ended by a signal gives -1, which matches no expected status, so a crash
        // cannot pass for a refusal.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    /// Stored ints as the dump shows them.
    nlohmann::json Dump() const {
        RunResult r = RunTilecairn("--prefs-dump --data-dir " + dir.string() + " 2>/dev/null");
        // With exceptions off, unreadable output becomes a discarded value; contains() is false on
        // it, so Stored answers -1 instead of throwing.
        return nlohmann::json::parse(r.out, nullptr, false);
    }
    int Stored(const nlohmann::json& dump, const char* key) const {
        return dump.contains(key) ? dump[key]["value"].get<int>() : -1;
    }
};

TEST_F(OneGamePerFolderTest, SecondStartIsRefusedWhileTheDumpStillReadsBesideTheGame) {
    ASSERT_EQ(
        RunTilecairn("--headless --autoplay --levels 1 --seed 7 --data-dir " + dir.string()).status,
        0);
    // The long time limit keeps this game holding the folder through all the checks, until SIGKILL
    // ends it.
    const pid_t first = Start({"--headless", "--seconds", "100000", "--data-dir", dir.string()});
    const fs::path lockFile = dir / "tilecairn.lock";
    const std::string pid = std::to_string(first);
    // The env wrapper execs the game in the same process, so the lock names this pid.
    for (int i = 0; i < 500 && testsupport::ReadFile(lockFile) != pid + "\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop gives up after 500 waits of 10 ms, about 5 seconds, so this check makes sure the
    // folder is held before a second start is tried.
    ASSERT_EQ(testsupport::ReadFile(lockFile), pid + "\n");

    // The empty mode starts the game without --headless, so the refusal has to cover a normal
    // start too.
    for (const char* mode : {"--headless --seconds 1", "--headless --autoplay --levels 1", ""}) {
        RunResult second = RunTilecairn(std::string(mode) + " --data-dir " + dir.string());
        EXPECT_EQ(second.status, 3) << mode << "\n" << second.out;
        EXPECT_NE(second.out.find("the game is already running with the data folder " +
                                  dir.string() + " (process " + pid + ")"),
                  std::string::npos)
            << second.out;
    }
    const nlohmann::json dump = Dump();
    EXPECT_EQ(Stored(dump, "_clevel"), 1) << dump;

    ::kill(first, SIGKILL);
    // Waiting reaps the killed process, so the next start cannot meet it still holding the folder.
    Wait(first);
    EXPECT_EQ(RunTilecairn("--headless --seconds 1 --data-dir " + dir.string()).status, 0)
        << "a killed game leaves no lock behind";
}

TEST_F(OneGamePerFolderTest, TwoFirstStartsAtOnceNeverFailTheOneThatGetsTheFolder) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // The folder is only named here, not created, so the two processes also compete to create
        // it.
        const fs::path fresh = dir / std::to_string(round);
        const std::vector<std::string> args{"--headless", "--autoplay",  "--levels",
                                            "1",          "--seed",      "7",
                                            "--data-dir", fresh.string()};
        const pid_t a = Start(args);
        const pid_t b = Start(args);
        const int statusA = Wait(a);
        const int statusB = Wait(b);
        // Two zeros are allowed, since one game may finish before the other asks for the folder.
        // Two refusals are not, which the third check rules out.
        EXPECT_TRUE(statusA == 0 || statusA == 3) << statusA;
        EXPECT_TRUE(statusB == 0 || statusB == 3) << statusB;
        EXPECT_TRUE(statusA == 0 || statusB == 0) << "one of them played";
    }
}

// ASAN_OPTIONS is set for the limited run because AddressSanitizer otherwise stops at start when a
// preloaded library comes ahead of its runtime.
TEST_F(OneGamePerFolderTest, FullDiskRunFailsNamingTheUnsavedKeysAndNothingGoesBack) {
    const std::string folder = " --data-dir " + dir.string();
    ASSERT_EQ(RunTilecairn("--headless --autoplay --levels 2 --seed 7" + folder).status, 0);
    const nlohmann::json before = Dump();
    ASSERT_EQ(Stored(before, "_clevel"), 2) << before;

    // Room for the store's index and little else: a disk that is nearly full.
    RunResult full = testsupport::RunCommand(
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=verify_asan_link_order=0 ") +
        "TILECAIRN_TEST_FULL_DIR=" + dir.string() + " TILECAIRN_TEST_FREE_BYTES=40000 " +
        "LD_PRELOAD=" + TILECAIRN_FULL_DISK_PRELOAD + " " + TILECAIRN_EXE +
        " --headless --autoplay --levels 3 --seed 7" + folder + " 2>&1");
    EXPECT_EQ(full.status, 4) << full.out;
    EXPECT_NE(full.out.find("3 levels, 3 won"), std::string::npos) << "the game played on\n"
                                                                   << full.out;
    const size_t said = full.out.find("tilecairn: progress was not saved (the disk is full): ");
    ASSERT_NE(said, std::string::npos) << full.out;
    // Cuts out the one message line, so a key printed elsewhere in the output cannot satisfy the
    // check. Without a newline the count is huge and substr stops at the end of the text.
    const std::string keys = full.out.substr(said, full.out.find('\n', said) - said);
    for (const char* key : {"\"Cash\"", "\"_clevel\""})
        EXPECT_NE(keys.find(key), std::string::npos) << keys;

    const nlohmann::json after = Dump();
    // Some writes may still have fitted, so a value may be newer than before the full run, but not
    // older.
    EXPECT_GE(Stored(after, "_clevel"), Stored(before, "_clevel")) << after;
    EXPECT_GE(Stored(after, "Cash"), Stored(before, "Cash")) << after;

    // Space is back: the next run plays on from what is stored and stores it all.
    RunResult next = RunTilecairn("--headless --autoplay --levels 3 --seed 7" + folder);
    EXPECT_EQ(next.status, 0) << next.out;
    const nlohmann::json last = Dump();
    // If the full run left _clevel at 2, three more levels must bring it to exactly 5.
    EXPECT_EQ(Stored(last, "_clevel"), Stored(after, "_clevel") + 3) << last;
    EXPECT_GT(Stored(last, "Cash"), Stored(after, "Cash")) << last;
}

}  // namespace
