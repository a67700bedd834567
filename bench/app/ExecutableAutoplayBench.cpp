/// @file ExecutableAutoplayBench.cpp
/// How much faster than real time the game plays itself when run as a
/// balancing run is: the tilecairn executable, headless, the bot playing 30
/// levels from a fresh data folder whose preference store is on disk (the
/// build folder, not a memory file system). Wall time is measured from
/// outside, process start and exit included.
///
/// The cost per frame by stretch of levels comes from runs of 1, 10, 20 and
/// 30 levels from the same seed: a seed plays the same first levels however
/// many follow, so the difference of two runs is the cost of the levels
/// between them. Levels 2-10 leave out the process start and the tutorial.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSeed = 7;
constexpr double kFramesPerSecond = 60;

struct Played {
    double wallSeconds = 0;
    double gameSeconds = 0;
    bool ok = false;
};

/// The executable built with the benchmark, or TILECAIRN_BENCH_EXE to compare another build.
std::string Executable() {
    const char* other = std::getenv("TILECAIRN_BENCH_EXE");
    return other && *other ? other : TILECAIRN_EXE;
}

/// Plays `levels` levels with the executable on a fresh folder under the build tree.
Played Play(int levels) {
    const fs::path folder = fs::path(TILECAIRN_BENCH_SCRATCH) /
                            ("autoplay-" + std::to_string(getpid()) + "-" + std::to_string(levels));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::string out = (folder / "stdout.txt").string();
    std::vector<std::string> args = {Executable(),
                                     "--headless",
                                     "--autoplay",
                                     "--levels",
                                     std::to_string(levels),
                                     "--seed",
                                     std::to_string(kSeed),
                                     "--data-dir",
                                     (folder / "data").string(),
                                     "--report",
                                     (folder / "report.json").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Played played;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0 &&
                         waitpid(pid, &status, 0) == pid;
    played.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    // The summary line ends "..., 2368.60 game seconds".
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(" game seconds");
        if (at == std::string::npos) continue;
        const size_t from = line.rfind(' ', at - 1);
        played.gameSeconds = std::stod(line.substr(from + 1, at - from - 1));
    }
    played.ok = spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 && played.gameSeconds > 0;
    fs::remove_all(folder, ec);
    return played;
}

/// Mean microseconds of wall time per 60 Hz game frame between two runs.
double MicrosPerFrame(const Played& shorter, const Played& longer) {
    const double frames = (longer.gameSeconds - shorter.gameSeconds) * kFramesPerSecond;
    return frames > 0 ? 1e6 * (longer.wallSeconds - shorter.wallSeconds) / frames : 0;
}

void BM_ExecutableAutoplay30Levels(benchmark::State& state) {
    for (auto _ : state) {
        const Played one = Play(1), ten = Play(10), twenty = Play(20), thirty = Play(30);
        if (!one.ok || !ten.ok || !twenty.ok || !thirty.ok) {
            state.SkipWithError("the executable failed");
            return;
        }
        state.SetIterationTime(thirty.wallSeconds);
        state.counters["x_real_time"] = thirty.gameSeconds / thirty.wallSeconds;
        state.counters["game_s"] = thirty.gameSeconds;
        state.counters["us_per_frame_2_10"] = MicrosPerFrame(one, ten);
        state.counters["us_per_frame_11_20"] = MicrosPerFrame(ten, twenty);
        state.counters["us_per_frame_21_30"] = MicrosPerFrame(twenty, thirty);
    }
    state.SetLabel("30 levels, seed 7, store on disk, process start included");
}
BENCHMARK(BM_ExecutableAutoplay30Levels)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

}  // namespace
