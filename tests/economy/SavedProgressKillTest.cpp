/// @file SavedProgressKillTest.cpp
/// A game process killed with SIGKILL mid-play keeps every grant, spend and
/// level it had finished, and its store opens cleanly afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "economy/CurrencyManager.h"
#include "economy/Preferences.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Status = engine::SqlitePreferenceStore::OpenStatus;

struct Progress {
    int op = 0;  ///< operations finished so far, over every run
    int cash = 0;
    int level = 0;
    int hammer = 0;
    bool operator==(const Progress&) const = default;
};

/// The play both sides agree on: operation `p.op` applied to `p`. In order:
/// a doubled level reward, a coin flight landing, a hammer bought for 9, a
/// bonus credited from outside the scene, moving on to the next level.
Progress Next(Progress p) {
    switch (p.op % 5) {
        case 0:
            p.cash += 7 * 2;
            break;
        case 1:
            p.cash += 5;
            break;
        case 2:
            if (p.cash >= 9) {
                p.cash -= 9;
                ++p.hammer;
            }
            break;
        case 3:
            p.cash += 1;
            break;
        default:
            ++p.level;
            break;
    }
    ++p.op;
    return p;
}

/// Child side: restarts from the store, reports what it read, then plays and
/// reports after each finished operation. Never returns.
[[noreturn]] void PlayUntilKilled(const fs::path& path, int firstOp, int reportFd) {
    auto opened = engine::SqlitePreferenceStore::Open(path);
    if (!opened.ok() || opened.status == Status::Recovered) _exit(2);
    engine::PlayerPrefs::SetStore(opened.store.get());
    engine::Log::SetConsole(false);
    engine::Engine engine;
    engine::ProcessState::ResetAll();
    auto* cash = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    engine.StepFrames(1);
    Progress p{firstOp, cash->GetCurrentCash(), Preferences::Instance().CurrentLevel(),
               Preferences::Get(Preferences::kHammer)};
    auto report = [&] {
        if (write(reportFd, &p, sizeof p) != static_cast<ssize_t>(sizeof p)) _exit(5);
    };
    report();
    for (;;) {
        switch (p.op % 5) {
            case 0:
                cash->AddCash(7, 2);
                break;
            case 1:
                cash->AddCashSimple(5);
                break;
            case 2:
                if (cash->SpendCash(9))
                    Preferences::Set(Preferences::kHammer,
                                     Preferences::Get(Preferences::kHammer) + 1);
                break;
            case 3:
                CurrencyManager::GrantCash(1);
                break;
            default:
                Preferences::Instance().CurrentLevel(Preferences::Instance().CurrentLevel() + 1);
        }
        engine.StepFrames(1);
        p = Next(p);
        report();
    }
}

bool ReadProgress(int fd, Progress& p) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&p);
    while (got < sizeof p) {
        const ssize_t n = read(fd, bytes + got, sizeof p - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(SavedProgressKillTest, RestartAfterSigkillIsNeverBehindFinishedPlayAndNeverCorrupt) {
    engine::Log::SetConsole(false);
    engine::testing::TempFolder folder;
    const fs::path path = folder / "prefs.sqlite";
    // TILECAIRN_KILL_SEED replays the moments of a printed seed.
    const char* given = std::getenv("TILECAIRN_KILL_SEED");
    const unsigned seed =
        given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    Progress confirmed{0, Preferences::kGameplayStartingCash, 0, 1};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(path, confirmed.op, fds[1]);
        }
        close(fds[1]);

        Progress started;
        ASSERT_TRUE(ReadProgress(fds[0], started));
        EXPECT_EQ(started, confirmed) << "the restart read other progress than was finished";
        Progress last = started;
        const int reportsBeforeKill = std::uniform_int_distribution(1, 150)(random);
        for (int n = 0; n < reportsBeforeKill && ReadProgress(fds[0], last); ++n) {
        }
        usleep(std::uniform_int_distribution(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "player stopped by itself, exit " << WEXITSTATUS(status);
        while (ReadProgress(fds[0], last)) {
        }
        close(fds[0]);

        auto reopened = engine::SqlitePreferenceStore::Open(path);
        ASSERT_EQ(reopened.status, Status::Opened) << reopened.message;
        // Read as the game reads them: a key never written yet (the level
        // before the first level-up) holds its default.
        auto read = [&](const IntPrefKey& key) {
            return reopened.store->GetInt(key.name, key.defaultValue);
        };
        const Progress stored{0, read(Preferences::kCash), read(Preferences::kCurrentLevel),
                              read(Preferences::kHammer)};
        // The kill may land inside the operation after the last report: its
        // writes are then either all there or (for a purchase) partly there.
        const Progress inFlight = Next(last);
        EXPECT_TRUE(stored.cash == last.cash || stored.cash == inFlight.cash) << stored.cash;
        EXPECT_TRUE(stored.level == last.level || stored.level == inFlight.level) << stored.level;
        EXPECT_TRUE(stored.hammer == last.hammer || stored.hammer == inFlight.hammer)
            << stored.hammer;
        EXPECT_EQ(read(Preferences::kCoins), 0);
        // Go on from what was stored, as the next launch does.
        confirmed = last;
        if (stored.cash != last.cash || stored.level != last.level ||
            stored.hammer != last.hammer) {
            confirmed = inFlight;
            // A purchase killed between its spend and its count: the next
            // launch resumes with what was stored.
            confirmed.cash = stored.cash;
            confirmed.level = stored.level;
            confirmed.hammer = stored.hammer;
        }
    }
}

}  // namespace
