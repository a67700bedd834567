/// @file Balance.cpp
#include "app/Balance.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "analytics/byteBrewConfig.h"
#include "app/Autoplay.h"
#include "board/BoardContext.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/OutputFile.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/media/RenderBackend.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/ServicesClock.h"
#include "platform/sdk/StandIn.h"
#include "scenes/GameMaterials.h"
#include "scenes/PowerUpsScene.h"
#include "scenes/Scenes.h"
#include "scenes/SplashScene.h"

// Plays the bot over a plan of skill, level and seed combinations and turns the run records into a
// balance report. The command line becomes options, the options become a fixed plan, and the plan
// is played in this process, by worker processes that are each given one shard, or as a single
// shard of a larger sweep. Records travel as one JSON line each, through pipes or .jsonl files,
// and merging reads such files back. Every route except a shard ends in WriteReport, which checks
// that the set is complete. A run swaps process-wide state in and out, so runs within one process
// go strictly one after another.
extern char** environ;

namespace app {
namespace fs = std::filesystem;

namespace {

// Upper bound that the parser puts on --seeds; the same constant fills in its error message.
constexpr int kMaxSeeds = 1000000;
constexpr int kMaxJobs = 512;
/// Frames a run waits at most for the remote level list (ten seconds).
constexpr int kConfigFrames = 600;
// Filled with the shard number and the shard count, so shard 3 of 8 writes runs-3-of-8.jsonl.
// Merge picks files by the .jsonl extension, so that part has to stay.
constexpr const char* kRunsFile = "runs-%d-of-%d.jsonl";

// Accepts a string only when the whole of it is a decimal int: "12x", "", "+5" and values too
// large for int all fail. `out` may already have been written when this returns false (12 for
// "12x"), so callers must not use it then.
bool Number(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

/// "A-B" or "N".
bool LevelRange(const std::string& text, int& first, int& last) {
    // The split is at the first dash, so "3-7" gives 3 and 7. "-5" leaves nothing before the dash
    // and is refused, which means a negative level cannot be entered.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!Number(text, first)) return false;
        last = first;
    } else if (!Number(text.substr(0, dash), first) || !Number(text.substr(dash + 1), last)) {
        return false;
    }
    // Also refuses a reversed range such as "7-3"; BalancePlan would otherwise loop over no levels
    // at all.
    return first >= Preferences::kLowestLevel && last >= first &&
           last <= Preferences::kHighestLevel;
}

// Joins the names with commas and no spaces, the form that --skill splits again when a worker
// parses its own command line.
std::string SkillList(const std::vector<BotSkill>& skills) {
    std::string s;
    for (BotSkill skill : skills) s += (s.empty() ? "" : ",") + std::string(SkillName(skill));
    return s;
}

/// The level's goal and time as the level reads them.
LevelData LevelDataOf(int level) {
    // Level 0 and below get fixed data and never reach the config lookup.
    if (level <= 0) return {100, 30};
    // The live config wins over the built-in table, so a remote level list, once loaded, can show
    // in the recorded time.
    if (byteBrewConfig::Instance) return byteBrewConfig::Instance->GetLevelData(level);
    return byteBrewConfig::BuiltInLevelData(level);
}

// One total over the three kinds. PlayBalanceRun compares it before and after a run, so gaining
// one kind and spending another cancel out.
int PowerUpsHeld() {
    return Preferences::Get(Preferences::kHammer) + Preferences::Get(Preferences::kSwipe) +
           Preferences::Get(Preferences::kReset);
}

/// Progress on stderr: a bar redrawn in place on a terminal, a line at each
/// tenth otherwise (a log file).
class Progress {
public:
    // `perLevel` is the number of runs that make up one level in the display. It is raised to at
    // least 1 because Done divides by it.
    Progress(size_t runs, size_t perLevel)
        : runs_(runs),
          perLevel_(std::max<size_t>(1, perLevel)),
          tty_(::isatty(2) != 0),
          start_(std::chrono::steady_clock::now()) {}

    // `done` is the total finished so far, not an increment. The call with done equal to the run
    // count is always drawn, so the display ends at 100 %.
    void Done(size_t done) {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const bool last = done == runs_;
        if (tty_) {
            // At most ten redraws a second on a terminal, however fast the runs come in.
            if (!last && now - shown_ < std::chrono::milliseconds(100)) return;
        } else {
            // 37 of 200 runs is tenth 1, and nothing more is printed until run 40 makes it 2.
            const size_t tenth = runs_ ? done * 10 / runs_ : 10;
            if (tenth == tenth_ && !last) return;
            tenth_ = tenth;
        }
        shown_ = now;
        // The rate is an average since the start, and the time left assumes that the remaining
        // runs go at that same average.
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        const double left = rate > 0 ? static_cast<double>(runs_ - done) / rate : 0;
        const int width = 24;
        // With 50 of 200 runs done, 24 * 50 / 200 fills 6 of the 24 cells.
        const int filled = runs_ ? static_cast<int>(width * done / runs_) : width;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(width, '-');
        // The level figure is runs divided by runs per level, not a list of finished levels. Two
        // skills over ten levels with 5 seeds make 100 runs and show as 20 levels.
        std::fprintf(
            stderr, "%sbalance [%s] %zu/%zu levels  %zu/%zu runs  %.0f runs/s  %dm%02ds left%s",
            tty_ ? "\r" : "", bar.c_str(), done / perLevel_, runs_ / perLevel_, done, runs_, rate,
            static_cast<int>(left) / 60, static_cast<int>(left) % 60, tty_ && !last ? "" : "\n");
        std::fflush(stderr);
    }

private:
    size_t runs_, perLevel_;
    bool tty_;
    std::chrono::steady_clock::time_point start_, shown_{};
    // Starts at a value no real tenth can have, so the first call in a log file prints even though
    // its tenth is 0.
    size_t tenth_ = static_cast<size_t>(-1);
};

/// A worker: this executable running one shard of the sweep, its records
/// coming back through a pipe.
struct Worker {
    pid_t pid = -1;
    // Read end of the worker's pipe; -1 means not started or already at its end, and RunOnWorkers
    // leaves such a worker out of its poll.
    int out = -1;
    // Bytes received after the last newline, kept until the rest of that record arrives.
    std::string pending;
};

// Starts `self` again as shard `shard` of `shards` with its records sent to stdout, and leaves the
// read end of the pipe in `worker`. On failure both pipe ends are closed and `error` is set.
bool SpawnWorker(const std::string& self, const BalanceOptions& o, int shard, int shards,
                 Worker& worker, std::string& error) {
    int fds[2];
    // Close-on-exec keeps these two descriptors out of the started programs. The copy made below
    // at descriptor 1 does not carry the flag, so it survives as the worker's stdout.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "cannot make a pipe for a worker";
        return false;
    }
    // These arguments go through ParseBalanceOptions in the worker, so they must obey its rules:
    // --jobs and --compare are refused beside --shard and are left out here.
    std::vector<std::string> args = {
        self,       "--balance",
        "--levels", std::to_string(o.firstLevel) + "-" + std::to_string(o.lastLevel),
        "--seeds",  std::to_string(o.seeds),
        "--skill",  SkillList(o.skills),
        "--shard",  std::to_string(shard) + "/" + std::to_string(shards),
        "--out",    "-"};
    if (!o.dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(o.dataDir);
    }
    std::vector<char*> argv;
    // argv points into the strings of `args`, so nothing may be added to `args` from here until
    // the spawn has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    const int spawned =
        posix_spawn(&worker.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    // The write end is closed next whether or not the spawn worked. If the parent kept it open,
    // reading this pipe would never report the end of the worker's output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        error = "cannot start a worker (" + self + ")";
        return false;
    }
    worker.out = fds[0];
    return true;
}

/// Runs the sweep on `jobs` workers; the records of every run.
std::optional<std::vector<BalanceRun>> RunOnWorkers(const std::string& self,
                                                    const BalanceOptions& o, int jobs,
                                                    Progress& progress, std::string& error) {
    // Sized once and never grown, because `owners` below holds pointers to its elements.
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int k = 0; k < jobs; ++k)
        if (!SpawnWorker(self, o, k + 1, jobs, workers[static_cast<size_t>(k)], error))
            return std::nullopt;
    std::vector<BalanceRun> runs;
    size_t open = workers.size();
    char buffer[1 << 16];
    while (open > 0) {
        // Rebuilt on each pass from the workers still open, with fds[k] and owners[k] describing
        // the same worker.
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : workers)
            if (w.out >= 0) {
                fds.push_back({w.out, POLLIN, 0});
                owners.push_back(&w);
            }
        // Waits without a time limit. A failed wait, such as one interrupted by a signal, simply
        // starts the pass again.
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        for (size_t k = 0; k < fds.size(); ++k) {
            // A hang-up counts as readable because a worker that has exited may still have bytes
            // waiting in the pipe; the end is taken from read, not from this flag.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[k];
            const ssize_t n = ::read(w.out, buffer, sizeof buffer);
            // Zero bytes is the normal end of a worker's output. Its exit status is looked at only
            // after every pipe has been drained.
            if (n <= 0) {
                ::close(w.out);
                w.out = -1;
                --open;
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            // One read can hold several records and end in the middle of another. Two whole lines
            // and a half yield two runs here, and the half stays in `pending`.
            while ((end = w.pending.find('\n')) != std::string::npos) {
                std::optional<BalanceRun> run =
                    BalanceRun::FromLine(w.pending.substr(0, end), &error);
                w.pending.erase(0, end + 1);
                if (!run) return std::nullopt;
                runs.push_back(std::move(*run));
                // Records from different workers interleave, so only their number matters here;
                // FromRuns puts them in order later.
                progress.Done(runs.size());
            }
        }
    }
    // Waiting comes after draining, since a worker blocked on a full pipe could not exit. A worker
    // with a bad status fails the sweep even if all its lines could be read.
    for (Worker& w : workers) {
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error = "a worker failed";
            return std::nullopt;
        }
    }
    return runs;
}

// WriteOutputFile answers with an error text, and an empty one means success. The message goes to
// stderr here, so callers only have to keep the result.
bool Write(const fs::path& file, const std::string& text) {
    const std::string error = engine::WriteOutputFile(file.string(), text);
    if (error.empty()) return true;
    std::fprintf(stderr, "tilecairn: %s was not saved: %s\n", file.c_str(), error.c_str());
    return false;
}

// Returns nothing only when the file cannot be opened; an empty file comes back as an empty
// string. Binary mode keeps the bytes as they are stored.
std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The skills the records hold, in the one order every report uses.
std::vector<std::string> SkillsOf(const std::vector<BalanceRun>& runs) {
    // Walking kAllSkills rather than the set gives its order instead of the alphabetical one. A
    // name that matches no known skill is dropped here and then makes FromRuns refuse the record.
    std::set<std::string> seen;
    for (const BalanceRun& r : runs) seen.insert(r.skill);
    std::vector<std::string> skills;
    for (BotSkill skill : kAllSkills)
        if (seen.count(std::string(SkillName(skill)))) skills.emplace_back(SkillName(skill));
    return skills;
}

/// Writes the report (and the comparison) into `o.out`.
int WriteReport(const BalanceOptions& o, std::vector<BalanceRun> runs) {
    std::string error;
    // Must come before the next statement, which moves `runs` away.
    const std::vector<std::string> skills = SkillsOf(runs);
    std::optional<BalanceReport> report = BalanceReport::FromRuns(std::move(runs), skills, &error);
    if (!report) {
        std::fprintf(stderr, "tilecairn: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the first Write fails and
    // reports it.
    fs::create_directories(o.out, ec);
    const fs::path out(o.out);
    // Stops at the first file that cannot be written, so one bad folder gives one message rather
    // than three.
    bool saved = Write(out / "balance.json", report->Json()) &&
                 Write(out / "balance.csv", report->Csv()) &&
                 Write(out / "balance.svg", report->Svg());
    // The comparison runs after the report files are written, so an unreadable older report ends
    // with status 1 but leaves the new files in place.
    if (!o.compare.empty()) {
        const std::optional<std::string> text = ReadWhole(o.compare);
        std::optional<BalanceReport> before =
            text ? BalanceReport::FromJson(*text, &error) : std::nullopt;
        if (!before) {
            std::fprintf(stderr, "tilecairn: cannot compare with %s: %s\n", o.compare.c_str(),
                         text ? error.c_str() : "it cannot be read");
            return 1;
        }
        const std::vector<BalanceMove> moves = CompareReports(*before, *report);
        std::fputs(CompareText(moves).c_str(), stdout);
        // Write stands on the left of && so that the picture is attempted even when an earlier
        // file failed; the earlier failure still decides the result.
        saved = Write(out / "compare.svg", CompareSvg(*before, *report, moves)) && saved;
    }
    if (!saved) return 1;
    // The figures come from the report, not from the options, because a merge has no --levels or
    // --seeds of its own. The joined skill string is a temporary that lives until printf returns.
    std::printf(
        "balance: %zu levels x %d seeds (%s) written to %s\n",
        static_cast<size_t>(report->lastLevel - report->firstLevel + 1), report->seeds,
        [&] {
            std::string s;
            for (const std::string& k : report->skills) s += (s.empty() ? "" : ", ") + k;
            return s;
        }()
            .c_str(),
        o.out.c_str());
    return 0;
}

// Reads every .jsonl file directly inside the given folders and reports on them as one sweep. The
// first bad line stops the merge; gaps and doubled runs are found afterwards in FromRuns.
int Merge(const BalanceOptions& o) {
    std::vector<BalanceRun> runs;
    for (const std::string& folder : o.merge) {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
        if (ec) {
            std::fprintf(stderr, "tilecairn: cannot read %s: %s\n", folder.c_str(),
                         ec.message().c_str());
            return 1;
        }
        // A directory lists its entries in no set order. Sorting makes the first error reported
        // the same each time; the report itself does not depend on this order.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                // Counted before the empty-line test, so the number in an error message matches
                // the line in the file.
                ++number;
                if (line.empty()) continue;
                std::string error;
                std::optional<BalanceRun> run = BalanceRun::FromLine(line, &error);
                if (!run) {
                    std::fprintf(stderr, "tilecairn: %s line %d: %s\n", file.c_str(), number,
                                 error.c_str());
                    return 1;
                }
                runs.push_back(std::move(*run));
            }
        }
    }
    return WriteReport(o, std::move(runs));
}

}  // namespace

// Looks for the two words anywhere among the arguments, before any of them has been checked.
bool IsBalanceCommand(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--balance") != args.end() ||
           std::find(args.begin(), args.end(), "--merge") != args.end();
}

// Reads the arguments in one pass, then puts the skills in order and checks which options may
// stand together. The result holds either options or an error text, never both.
BalanceParse ParseBalanceOptions(const std::vector<std::string>& args) {
    BalanceOptions o;
    bool balance = false, levels = false, seeds = false, skills = false;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only words in option position reach this set, as values are skipped when they are taken.
        // A value may therefore repeat, as in two equal folder names after --merge.
        if (!seen.insert(a).second) return {std::nullopt, a + " is given twice"};
        std::string v;
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it as an option.
        auto value = [&]() -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (a == "--balance") {
            balance = true;
        } else if (a == "--levels") {
            if (!value() || !LevelRange(v, o.firstLevel, o.lastLevel))
                return {std::nullopt, "--levels needs a range A-B of levels from 0 to " +
                                          std::to_string(Preferences::kHighestLevel)};
            levels = true;
        } else if (a == "--seeds") {
            if (!value() || !Number(v, o.seeds) || o.seeds < 1 || o.seeds > kMaxSeeds)
                return {std::nullopt,
                        "--seeds needs a whole number from 1 to " + std::to_string(kMaxSeeds)};
            seeds = true;
        } else if (a == "--jobs") {
            if (!value() || !Number(v, o.jobs) || o.jobs < 1 || o.jobs > kMaxJobs)
                return {std::nullopt,
                        "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs)};
        } else if (a == "--skill") {
            if (!value() || v.empty()) return {std::nullopt, "--skill needs a skill"};
            // Drops the default skill, which should remain only when --skill is absent.
            o.skills.clear();
            std::stringstream list(v);
            std::string name;
            while (std::getline(list, name, ',')) {
                const std::optional<BotSkill> skill = ParseSkill(name);
                if (!skill)
                    return {std::nullopt,
                            "--skill takes strong, greedy, random or weak (comma-separated), not " +
                                name};
                // A skill named twice is kept once; doubled, it would put the same runs into the
                // plan twice and FromRuns would refuse them.
                if (std::find(o.skills.begin(), o.skills.end(), *skill) == o.skills.end())
                    o.skills.push_back(*skill);
            }
            if (o.skills.empty()) return {std::nullopt, "--skill needs a skill"};
            skills = true;
        } else if (a == "--out") {
            if (!value() || v.empty()) return {std::nullopt, "--out needs a folder"};
            o.out = v;
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return {std::nullopt, "--data-dir needs a folder"};
            o.dataDir = v;
        } else if (a == "--compare") {
            if (!value() || v.empty()) return {std::nullopt, "--compare needs a balance.json"};
            o.compare = v;
        } else if (a == "--shard") {
            // A missing value is treated like a missing slash, so both end in the same message.
            // "2/8" gives shard 2 of 8.
            const size_t slash = value() ? v.find('/') : std::string::npos;
            if (slash == std::string::npos || !Number(v.substr(0, slash), o.shard) ||
                !Number(v.substr(slash + 1), o.shards) || o.shards < 1 || o.shards > 1000000 ||
                o.shard < 1 || o.shard > o.shards)
                return {std::nullopt, "--shard needs K/M with 1 <= K <= M"};
        } else if (a == "--merge") {
            // Takes every following word up to the next one that begins with "--"; rfind with
            // position 0 tests just the start of the word.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.merge.push_back(args[++i]);
            if (o.merge.empty()) return {std::nullopt, "--merge needs the folders of the shards"};
        } else {
            return {std::nullopt, "unknown option for --balance: " + a};
        }
    }
    // Keep the skills in one order, so the same sweep asked two ways is one report.
    std::vector<BotSkill> ordered;
    // The order also decides each run's place in the plan, so shards started with the skills
    // listed differently still cut the same plan.
    for (BotSkill skill : kAllSkills)
        if (std::find(o.skills.begin(), o.skills.end(), skill) != o.skills.end())
            ordered.push_back(skill);
    o.skills = ordered;
    if (o.out.empty()) return {std::nullopt, "--balance and --merge need --out DIR"};
    if (!o.merge.empty()) {
        // The records already carry level, seed and skill, so options that shape a sweep would
        // have no effect on a merge.
        if (balance || levels || seeds || skills || o.jobs || o.shard || !o.dataDir.empty())
            return {std::nullopt, "--merge only joins shard folders: it takes --out and --compare"};
        return {o, {}};
    }
    if (o.out == "-" && !o.shard)
        return {std::nullopt, "--out - (records on stdout) is for --shard"};
    // A shard writes records and no report, so it has nothing to compare.
    if (o.shard && !o.compare.empty())
        return {std::nullopt, "--compare needs the whole sweep: use it with --merge"};
    if (o.shard && o.jobs) return {std::nullopt, "--jobs cannot be used with --shard"};
    return {o, {}};
}

// The seed changes fastest, then the level, then the skill. All shards of a sweep must build this
// same list, since a shard is defined only by positions in it.
std::vector<BalanceTask> BalancePlan(const BalanceOptions& o) {
    std::vector<BalanceTask> plan;
    for (BotSkill skill : o.skills)
        for (int level = o.firstLevel; level <= o.lastLevel; ++level)
            for (int seed = 1; seed <= o.seeds; ++seed) plan.push_back({skill, level, seed});
    if (!o.shard) return plan;
    // Every M-th run: each shard gets a fair share of easy and hard levels.
    std::vector<BalanceTask> slice;
    // With 8 runs, shard 2 of 3 takes positions 1, 4 and 7. The shards never overlap and together
    // cover the plan; with more shards than runs, some get an empty slice.
    for (size_t k = static_cast<size_t>(o.shard - 1); k < plan.size();
         k += static_cast<size_t>(o.shards))
        slice.push_back(plan[k]);
    return slice;
}

BalanceRun PlayBalanceRun(BotSkill skill, int level, int seed, const std::string& dataDir) {
    engine::Log::SetConsole(false);
    // Clears what an earlier run in this process left behind, so that the result does not depend
    // on which runs came before.
    engine::ProcessState::ResetAll();
    engine::MemoryPreferenceStore store;
    engine::PlayerPrefs::SetStore(&store);
    engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, level);
    // A player who reached the level has seen the first-use prompts of the
    // power-ups unlocked before it; the prompt of the level's own stays.
    const IntPrefKey prompts[] = {Preferences::kHammerPref, Preferences::kSwipePref,
                                  Preferences::kResetPref};
    // The three prompts stand in the same order as the entries of kPowerUpEntries. With
    // unlockAfterLevel 5, level 6 still shows the prompt and level 7 counts it as seen.
    for (size_t k = 0; k < std::size(prompts); ++k)
        if (scenes::kPowerUpEntries[k].unlockAfterLevel + 1 < level)
            engine::PlayerPrefs::SetInt(prompts[k].name, 1);
    // Comes after the level and the prompts are in the store, and before the first balance is
    // read.
    Preferences::Instance();
    DevMode::SetEnabled(false);
    sdk::StandIns::SetDataFolder(dataDir);
    sdk::StandIns::Seed(static_cast<std::uint64_t>(seed));
    sdk::ServicesClock::Install(sdk::ServicesClock::Mode::EngineTime);

    BalanceRun run;
    run.skill = std::string(SkillName(skill));
    run.level = level;
    run.seed = seed;
    // Starting balances, so that the record holds the change over the run rather than the amount
    // held.
    const int cashBefore = Preferences::Get(Preferences::kCash);
    const int currencyBefore = Preferences::Get(Preferences::kCurrency);
    const int powerUpsBefore = PowerUpsHeld();
    {
        engine::EngineOptions options;
        options.seed = static_cast<std::uint64_t>(seed);
        engine::Engine engine(options);
        engine::NullRenderBackend renderer;
        engine.SetRenderer(&renderer);
        RegisterGameScenes(engine.scenes());
        scenes::OpenFirstScene(engine.scenes(), GameManager::kGameSceneName);
        // A remote level list arrives a moment after the services start, as
        // it does behind the splash for a player: the level is opened again
        // once the services have it (every run alike, with a list or without,
        // so two sweeps compare run for run).
        for (int frame = 0; frame < kConfigFrames; ++frame) {
            // Leaves as soon as the list is there; when the frames run out, the run goes on
            // without it.
            if (byteBrewConfig::Instance && byteBrewConfig::Instance->ConfigLoaded) break;
            engine.StepFrames(1);
        }
        // Seeded again because the wait may have taken a different number of frames and drawn
        // random numbers on the way. The level then starts from the same state for the same seed.
        engine::Random::InitState(static_cast<std::uint64_t>(seed));
        engine.scenes().LoadSceneImmediate(GameManager::kGameSceneName);
        AutoplaySettings settings;
        settings.levels = 1;
        settings.skill = skill;
        // Seed and level both enter the bot's own random seed. The multiplier is odd, so for one
        // level different seeds always give different values, even though the product wraps at 64
        // bits.
        settings.skillRandom = static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ull ^
                               static_cast<std::uint64_t>(level);
        AutoplaySession session(engine, settings);
        bool seen = false;
        do {
            engine.StepFrames(1);
            const GameManager* gm = GameManager::instance.get();
            // Captured once, on the first frame that shows the wanted level with a goal set; by
            // the end of the session the manager may hold something else.
            if (!seen && gm && gm->levelNo == level && gm->levelTarget > 0) {
                seen = true;
                run.goal = gm->levelTarget;
                run.time = LevelDataOf(level).time;
                const BoardContext* board = BoardContext::instance.get();
                const int colours = board ? board->stackColours : -1;
                // A negative count stands for no limit and becomes the full number of tile
                // colours; a larger one is cut to that number.
                run.colours = colours < 0 ? scenes::kTileColorCount
                                          : std::min(colours, scenes::kTileColorCount);
            }
        } while (session.Frame());
        const AutoplayReport report = session.Finish();
        if (!report.levels.empty()) {
            const AutoplayLevel& played = report.levels.front();
            run.layout = played.layout;
            run.result = played.result;
            run.reason = played.reason;
            run.drops = played.drops;
            run.merges = played.merges;
            run.cleared = played.tilesCleared;
            run.seconds = played.seconds;
        } else {
            // A run that finished no level still yields a record, with the reason the session
            // stopped. Without it, FromRuns would count the run as missing.
            run.result = std::string(kStuck);
            run.reason = report.stopped;
        }
        // May be negative when the run spent more than it earned.
        run.cash = Preferences::Get(Preferences::kCash) - cashBefore;
        run.currency = Preferences::Get(Preferences::kCurrency) - currencyBefore;
        // Held at 0 when the run ended with more power-ups than it began with.
        run.powerUps = std::max(0, powerUpsBefore - PowerUpsHeld());
    }
    sdk::ServicesClock::Uninstall();
    sdk::StandIns::Reset();
    // The store is a local of this function, so its address must not stay registered after the
    // return.
    engine::PlayerPrefs::SetStore(nullptr);
    engine::ProcessState::ResetAll();
    return run;
}

// Chooses between merging, playing one shard and playing the whole sweep. `self` is the executable
// that workers are started from, and is needed only for the last.
int RunBalance(const BalanceOptions& o, const std::string& self) {
    if (!o.merge.empty()) return Merge(o);
    const std::vector<BalanceTask> plan = BalancePlan(o);
    if (o.shard) {
        // One record per line as each run ends, to stdout or to the shard's file.
        FILE* out = stdout;
        fs::path file;
        if (o.out != "-") {
            std::error_code ec;
            fs::create_directories(o.out, ec);
            char name[64];
            std::snprintf(name, sizeof name, kRunsFile, o.shard, o.shards);
            file = fs::path(o.out) / name;
            // Opening for writing empties an older file of the same name, so repeating a shard
            // replaces its records instead of doubling them.
            out = std::fopen(file.c_str(), "w");
            if (!out) {
                std::fprintf(stderr, "tilecairn: cannot write %s\n", file.c_str());
                return 1;
            }
        }
        std::optional<Progress> progress;
        // A worker writing to stdout shows no progress, since its parent draws the bar. A shard's
        // slice mixes levels, so each run counts as its own unit.
        if (o.out != "-") progress.emplace(plan.size(), 1);
        size_t done = 0;
        for (const BalanceTask& t : plan) {
            const std::string line =
                PlayBalanceRun(t.skill, t.level, t.seed, o.dataDir).Line() + "\n";
            // Flushed after each record so that the parent can count runs as they end, and an
            // interrupted shard keeps the records already finished.
            if (std::fputs(line.c_str(), out) < 0 || std::fflush(out) != 0) {
                std::fprintf(stderr, "tilecairn: cannot write the run records\n");
                if (out != stdout) std::fclose(out);
                return 1;
            }
            if (progress) progress->Done(++done);
        }
        // Closing can still report a failed write, so its result decides the exit status too.
        if (out != stdout && std::fclose(out) != 0) {
            std::fprintf(stderr, "tilecairn: cannot write %s\n", file.c_str());
            return 1;
        }
        return 0;
    }

    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of 1.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more workers than runs: three runs on 16 cores start three.
    const int jobs = std::min<int>(o.jobs ? o.jobs : cores, static_cast<int>(plan.size()));
    Progress progress(plan.size(), static_cast<size_t>(o.seeds));
    std::vector<BalanceRun> runs;
    if (jobs <= 1) {
        for (const BalanceTask& t : plan) {
            // Through the record and back, exactly as a worker's run arrives.
            runs.push_back(
                *BalanceRun::FromLine(PlayBalanceRun(t.skill, t.level, t.seed, o.dataDir).Line()));
            progress.Done(runs.size());
        }
    } else {
        std::string error;
        std::optional<std::vector<BalanceRun>> got = RunOnWorkers(self, o, jobs, progress, error);
        if (!got) {
            std::fprintf(stderr, "tilecairn: %s\n", error.c_str());
            return 1;
        }
        runs = std::move(*got);
    }
    return WriteReport(o, std::move(runs));
}

}  // namespace app
