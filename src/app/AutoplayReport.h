/// @file AutoplayReport.h
/// What the bot reports of a run: one entry per level it played and a
/// summary, as text lines and as a JSON document.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view kWon = "won";
inline constexpr std::string_view kFailed = "failed";
inline constexpr std::string_view kStuck = "stuck";
inline constexpr std::string_view kGoalReached = "goal reached";

/// Game seconds rounded to hundredths, so the report shows what a person
/// reads and stays the same on every machine that runs the same frames.
inline double Hundredths(double seconds) {
    return std::round(seconds * 100.0) / 100.0;
}

/// How one level went.
struct AutoplayLevel {
    int level = 0;
    std::string layout;
    std::string result;  ///< "won", "failed" or "stuck"
    std::string reason;  ///< "goal reached", "out of space", "out of time", "no result after …"
    int drops = 0;
    int merges = 0;  ///< runs passed from one stack to another
    int tilesCleared = 0;
    double seconds = 0;  ///< game seconds from the level's start to its result
    /// Remove-ads offers the bot closed after the level (reported when any).
    int offersClosed = 0;
};

/// Everything a run played. Built only from game time and game state, so
/// the same seed and stored progress give the same report byte for byte.
struct AutoplayReport {
    std::uint64_t seed = 0;
    std::vector<AutoplayLevel> levels;
    /// Game seconds of the whole run, panels and loading included.
    double gameSeconds = 0;
    /// Why the run ended before playing every level; empty when it did not.
    std::string stopped;

    int Count(std::string_view result) const;
    int Drops() const;
    int Merges() const;
    int TilesCleared() const;

    /// "level 3  Flower     won     goal reached  drops 31 …"
    static std::string LevelLine(const AutoplayLevel& level);
    /// One line over the whole run.
    std::string Summary() const;
    /// The same as the lines and the summary, as a JSON document.
    std::string Json() const;
};

}  // namespace app
