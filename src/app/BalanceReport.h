/// @file BalanceReport.h
/// What a balancing sweep measured: one record per run of the bot on one
/// level, and per skill and level the figures a game team tunes the level
/// curve by (win rate with its 95 % interval, lengths, help needed, cash
/// and island currency earned against prices), as JSON, CSV and a picture,
/// and the levels two sweeps disagree on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

/// One run: a skill's bot on one level with one seed, on a fresh store.
struct BalanceRun {
    std::string skill;
    int level = 0;
    int seed = 0;  ///< 1 … N
    std::string layout;
    int colours = 0;
    int goal = 0;
    int time = 0;  ///< the level's countdown seconds
    std::string result;
    std::string reason;
    int drops = 0;
    int merges = 0;
    int cleared = 0;
    double seconds = 0;  ///< game seconds to the result, hundredths
    int powerUps = 0;    ///< power-ups the bot used
    int cash = 0;        ///< cash earned by the level (the reward it paid)
    int currency = 0;    ///< island currency earned

    /// One JSON object on one line, keys in a fixed order.
    std::string Line() const;
    /// Reads a Line(); empty with `error` set when it is not one.
    static std::optional<BalanceRun> FromLine(std::string_view line, std::string* error = nullptr);
};

/// Mean, median and the 10th and 90th percentiles of one figure.
struct Spread {
    double mean = 0;
    double median = 0;
    double p10 = 0;
    double p90 = 0;
    static Spread Of(std::vector<double> values);
};

/// The runs of one skill on one level, summed up.
struct BalanceLevel {
    std::string skill;
    int level = 0;
    /// The board layouts the runs were dealt (a level's layout is drawn per
    /// game), most frequent first, with how many runs had each.
    std::vector<std::pair<std::string, int>> layouts;
    int colours = 0;
    int goal = 0;
    int time = 0;
    int runs = 0;
    int wins = 0;
    double winRate = 0;
    double winLow = 0;  ///< 95 % interval of the win rate (Wilson)
    double winHigh = 0;
    Spread drops, merges, cleared, seconds;
    double secondsLow = 0;  ///< 95 % interval of the mean game seconds
    double secondsHigh = 0;
    double powerUpRate = 0;     ///< share of runs in which the bot used a power-up
    double reviveRate = 0;      ///< share that reached the fail panel (a revive would be asked for)
    double outOfSpaceRate = 0;  ///< share that failed for want of a free cell
    Spread cash, currency;
    double cashToDate = 0;      ///< mean cash of this and every earlier level of the sweep
    double currencyToDate = 0;  ///< the same for island currency
    int revivePrice = 0;
    int skipPrice = 0;
    int hammerPrice = 0, swipePrice = 0, resetPrice = 0;
};

struct BalanceReport {
    int firstLevel = 0;
    int lastLevel = 0;
    int seeds = 0;
    std::vector<std::string> skills;
    std::vector<BalanceLevel> levels;  ///< skills in the order given, levels ascending

    /// Sums up the runs (any order) of one sweep; empty with `error` set
    /// when they are not every skill × level × seed exactly once.
    static std::optional<BalanceReport> FromRuns(std::vector<BalanceRun> runs,
                                                 const std::vector<std::string>& skills,
                                                 std::string* error);
    /// Reads Json() back (for --compare); empty with `error` set.
    static std::optional<BalanceReport> FromJson(std::string_view text, std::string* error);

    std::string Json() const;
    std::string Csv() const;
    /// Win rate and median game time per level, one line per skill, with
    /// the interval bands.
    std::string Svg() const;
    const BalanceLevel* Find(std::string_view skill, int level) const;
};

/// A level whose win rate or length left the interval of the older sweep.
struct BalanceMove {
    std::string skill;
    int level = 0;
    bool winRate = false;  ///< the win rate moved
    bool length = false;   ///< the mean game seconds moved
    double oldWinRate = 0, newWinRate = 0;
    double oldSeconds = 0, newSeconds = 0;
};

/// The levels of `now` whose win rate lies outside `before`'s 95 % interval
/// or whose mean game seconds lie outside the interval of `before`'s mean.
std::vector<BalanceMove> CompareReports(const BalanceReport& before, const BalanceReport& now);
std::string CompareText(const std::vector<BalanceMove>& moves);
/// Both sweeps' win rates and median lengths, the moved levels marked.
std::string CompareSvg(const BalanceReport& before, const BalanceReport& now,
                       const std::vector<BalanceMove>& moves);

}  // namespace app
