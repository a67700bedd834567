/// @file SqlitePreferenceDurabilityTest.cpp
/// A writer killed with SIGKILL at a random moment loses nothing it had finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/engine/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using Status = SqlitePreferenceStore::OpenStatus;

std::string WriteKey(int i) {
    return "IslandObjUnlocked1Obj" + std::to_string(i);
}

/// Child side: writes key after key from `first` on, telling the parent after each
/// setter returned. Never returns.
[[noreturn]] void WriteUntilKilled(const fs::path& path, int first, int reportFd) {
    auto opened = SqlitePreferenceStore::Open(path);
    if (!opened.ok() || opened.status == Status::Recovered) _exit(2);
    for (int i = first;; ++i) {
        if (!opened.store->SetInt(WriteKey(i), i)) _exit(3);
        // Checkpoints now and then, so some kills land in the middle of one.
        if (i % 50 == 49 && !opened.store->Save()) _exit(4);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
}

bool ReadReport(int fd, int& value) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(SqlitePreferenceDurabilityTest, WritesReportedDoneSurviveSigkillAtARandomMoment) {
    Log::SetConsole(false);
    testing::TempFolder folder;
    const fs::path path = folder / "prefs.sqlite";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    int confirmed = 0;  // writes WriteKey(0) .. WriteKey(confirmed - 1) were reported done
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, confirmed, fds[1]);
        }
        close(fds[1]);

        const int reportsBeforeKill = std::uniform_int_distribution(1, 120)(random);
        int last = -1;
        for (int n = 0; n < reportsBeforeKill && ReadReport(fds[0], last); ++n) {
        }
        usleep(std::uniform_int_distribution(0, 2000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "writer stopped by itself, exit " << WEXITSTATUS(status);
        // Reports still in the pipe are writes the child had finished before it died.
        while (ReadReport(fds[0], last)) {
        }
        close(fds[0]);
        ASSERT_GE(last, confirmed) << "the writer reported nothing";
        confirmed = last + 1;

        LogCapture log;
        auto reopened = SqlitePreferenceStore::Open(path);
        ASSERT_EQ(reopened.status, Status::Opened) << reopened.message;
        EXPECT_TRUE(log.Lines().empty());
        for (int i = 0; i < confirmed; ++i) {
            ASSERT_EQ(reopened.store->GetInt(WriteKey(i), -1), i) << "lost write " << i;
        }
    }
}

}  // namespace
}  // namespace engine
