/// @file Options.h
/// Command line of the tilecairn executable (the desktop platform's options).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// Most levels one --levels run may play.
inline constexpr int kMaxLevels = 100000;
/// Longest game time --seconds and --after accept (about eleven and a half days).
inline constexpr double kMaxSeconds = 1000000;

struct Options {
    std::string dataDir;  ///< empty: the per-user data folder
    std::uint64_t seed = 0;
    bool seedGiven = false;
    bool headless = false;
    bool autoplay = false;
    int levels = 1;
    std::string reportFile;
    std::string inputScript;
    bool fixedStep = false;
    std::string screenshotFile;  ///< the first --screenshot
    double screenshotAfter = 0;  ///< its --after
    /// Every --screenshot FILE with the --after SECONDS that follows it, in order.
    struct Screenshot {
        std::string file;
        double after = 0;
    };
    std::vector<Screenshot> screenshots;
    /// With --fixed-step: do not wait for the frame rate (tests replaying a script).
    bool unpaced = false;
    /// The bot also writes its pointer events as an input script for the window.
    std::string recordScript;
    bool levelsGiven = false;
    bool secondsGiven = false;
    /// The window writes what each clip played and how much of it reached
    /// the sound device here when it closes.
    std::string soundReport;
    /// Labels whose every change of text is logged (--trace-text, repeatable).
    std::vector<std::string> traceTexts;
    /// The bot plays the worst drop it sees each time, to reach the fail panel.
    bool lose = false;
    /// --now: the start of the services clock, "YYYY-MM-DDTHH:MM:SS" (UTC).
    std::string now;
    bool prefsDump = false;
    bool dev = false;
    bool help = false;
    /// Seconds of game time a headless run lasts when not autoplaying.
    double runSeconds = 10;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  ///< set when options is empty
};

/// Reads the command line. Refuses unknown options, missing or malformed
/// values, and an option given twice that is meant once.
ParseResult ParseOptions(const std::vector<std::string>& args);
/// Why these options cannot run together (an option the run would ignore,
/// or one that needs the window when there is none: `hasDisplay` says
/// whether a window can be opened); empty when they can.
std::string RefusedCombination(const Options& options, bool hasDisplay);
std::string HelpText();

}  // namespace app
