/// @file Options.cpp
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>

#include "platform/sdk/ServicesClock.h"

namespace app {
namespace {

/// A whole number written in plain decimal digits, and nothing else: no sign
/// where none is allowed, no hex, no spaces, no fraction.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 with ptr at the
    // x, and the end check refuses it. A number too large for T is refused through ec. In the
    // "12x" case out has already been written, so callers must not use it after false.
    return !text.empty() && ec == std::errc() && ptr == end;
}

/// Seconds in plain decimal notation, finite and within [0, kMaxSeconds];
/// "inf", "nan", hex floats and trailing text are refused.
bool ParseSeconds(const std::string& text, double& out) {
    // Parsed into a local, so out keeps its old value unless every check passes.
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format takes no exponent: "1e3" stops at the e and then fails the end check.
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // from_chars itself accepts "inf" and "nan". The finite test has to come before the range
    // test, because a NaN compares false with both bounds and would slip through.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    if (value < 0 || value > kMaxSeconds) return false;
    out = value;
    return true;
}

// The cast drops the fraction that to_string would print for a double, so the limit reads as a
// whole number.
std::string SecondsRange() {
    return "seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds));
}

/// The options that may come more than once: each --trace-text names one
/// more label, and --screenshot/--after pairs are taken in order.
bool Repeatable(const std::string& option) {
    return option == "--trace-text" || option == "--screenshot" || option == "--after";
}

}  // namespace

// Walks the arguments once from left to right and stops at the first one it can't accept,
// returning no options and a message. Only single options and the pairing of screenshots are
// judged here; whether the options fit together is left to RefusedCombination.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // A screenshot being put together. The two flags record which half was given, since the values
    // in shot can't tell a typed time from the default one.
    struct Pair {
        Options::Screenshot shot;
        bool hasFile = false;
        bool hasAfter = false;
    };
    std::vector<Pair> pairs;
    // Holds option names only: a value is stepped over when its option takes it, so a file name
    // never counts as a repeated option.
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The insert fails when the name is already there. Spellings are compared as typed, so -h
        // and --help count as two different options.
        if (!seen.insert(a).second && !Repeatable(a)) return {std::nullopt, a + " is given twice"};
        // Takes the next argument and moves the loop index past it, which works because i is
        // captured by reference. At the end of the arguments it returns false and leaves out
        // alone. The argument is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Parsing goes on after this, so a bad option later on the line is still refused.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--unpaced") {
            o.unpaced = true;
        } else if (a == "--prefs-dump") {
            o.prefsDump = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--lose") {
            o.lose = true;
        } else if (a == "--sound-report") {
            if (!value(o.soundReport)) return {std::nullopt, "--sound-report needs a file"};
        } else if (a == "--trace-text") {
            // The lambda must run first, as it fills v; the empty test then looks at the new
            // value.
            if (!value(v) || v.empty()) return {std::nullopt, "--trace-text needs a widget name"};
            o.traceTexts.push_back(v);
        } else if (a == "--data-dir") {
            // An empty folder name would quietly fall back to the player's own store.
            if (!value(o.dataDir) || o.dataDir.empty())
                return {std::nullopt, "--data-dir needs a folder (an empty name is refused)"};
        } else if (a == "--seed") {
            // The number goes straight into o.seed. A failed parse returns at once, so a half-read
            // value never reaches the caller.
            if (!value(v) || !ParseNumber(v, o.seed))
                return {std::nullopt,
                        "--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX)};
            // Records that the option was typed, which the number alone can't show when it equals
            // the default.
            o.seedGiven = true;
        } else if (a == "--levels") {
            // The checks run left to right, so the range is tested only on a number that parsed.
            // Both ends, 1 and kMaxLevels, are allowed.
            if (!value(v) || !ParseNumber(v, o.levels) || o.levels < 1 || o.levels > kMaxLevels)
                return {std::nullopt,
                        "--levels needs a whole number from 1 to " + std::to_string(kMaxLevels)};
            o.levelsGiven = true;
        } else if (a == "--report") {
            if (!value(o.reportFile)) return {std::nullopt, "--report needs a file"};
        } else if (a == "--input-script") {
            if (!value(o.inputScript)) return {std::nullopt, "--input-script needs a file"};
        } else if (a == "--record-script") {
            if (!value(o.recordScript)) return {std::nullopt, "--record-script needs a file"};
        } else if (a == "--screenshot" || a == "--after") {
            // --screenshot FILE and --after SECONDS pair up in either order;
            // a repeated one starts the next pair.
            Pair* open = pairs.empty() ? nullptr : &pairs.back();
            if (a == "--screenshot") {
                if (!value(v)) return {std::nullopt, "--screenshot needs a file"};
                // A new pair starts only when the last one already has a file. So "--after 2
                // --screenshot a --screenshot b" gives a at 2 seconds, and b in a second pair with
                // the default time. emplace_back may move the pairs, so open is set again from its
                // result.
                if (!open || open->hasFile) open = &pairs.emplace_back();
                open->shot.file = v;
                open->hasFile = true;
            } else {
                double after = 0;
                if (!value(v) || !ParseSeconds(v, after))
                    return {std::nullopt, "--after needs " + SecondsRange()};
                // The mirror of the file case: "--screenshot a --after 2 --after 5" opens a second
                // pair for the 5, and that pair is refused at the end unless a file follows.
                if (!open || open->hasAfter) open = &pairs.emplace_back();
                open->shot.after = after;
                open->hasAfter = true;
            }
        } else if (a == "--now") {
            // Parse only checks the text here; the option keeps the string as it was typed.
            if (!value(o.now) || !sdk::ServicesClock::Parse(o.now))
                return {std::nullopt, "--now needs a date and time YYYY-MM-DDTHH:MM:SS"};
        } else if (a == "--start-scene") {
            if (!value(o.startScene) || o.startScene.empty())
                return {std::nullopt, "--start-scene needs a scene name"};
        } else if (a == "--seconds") {
            if (!value(v) || !ParseSeconds(v, o.runSeconds))
                return {std::nullopt, "--seconds needs " + SecondsRange()};
            o.secondsGiven = true;
        } else {
            // Stray words without dashes end up here too, since values were already consumed by
            // their options.
            return {std::nullopt, "unknown option: " + a};
        }
    }
    // Checked only after the whole line is read, because a time may come before its file. A file
    // without a time is fine and keeps the default of Screenshot.
    for (const Pair& pair : pairs) {
        if (!pair.hasFile)
            return {std::nullopt, "--after times a --screenshot, and none goes with it"};
        o.screenshots.push_back(pair.shot);
    }
    // The first picture is copied into the single fields as well, so these and the list must be
    // kept in step.
    if (!o.screenshots.empty()) {
        o.screenshotFile = o.screenshots.front().file;
        o.screenshotAfter = o.screenshots.front().after;
    }
    // The empty message goes with success; each refusal above carries no options instead.
    return {o, {}};
}

// Returns the reason the options can't go together, or an empty string when they can. The rules
// are tried in order and the first one broken is reported, so a line that breaks several names
// only one.
std::string RefusedCombination(const Options& o, bool hasDisplay) {
    // Asking for help wins over every combination, so the text can be shown whatever else was
    // typed.
    if (o.help) return {};
    // A window needs both no --headless and a display. Without a display the run is judged by the
    // headless rules below, even if --headless was not given.
    const bool window = !o.headless && hasDisplay;
    if (o.prefsDump) {
        const bool alone = !o.headless && !o.autoplay && !o.seedGiven && !o.levelsGiven &&
                           !o.secondsGiven && o.reportFile.empty() && o.inputScript.empty() &&
                           o.recordScript.empty() && !o.fixedStep && !o.unpaced &&
                           o.screenshots.empty() && o.soundReport.empty() && o.traceTexts.empty() &&
                           !o.lose && !o.dev;
        if (!alone) return "--prefs-dump only prints the store; it takes no option but --data-dir";
    }
    if (!o.autoplay) {
        // Tests the flag rather than the number, so typing the default count without --autoplay is
        // refused too.
        if (o.levelsGiven) return "--levels is for the bot: add --autoplay";
        if (!o.reportFile.empty()) return "--report is for the bot: add --autoplay";
        if (o.lose) return "--lose is for the bot: add --autoplay";
        if (!o.recordScript.empty()) return "--record-script is for the bot: add --autoplay";
    } else {
        // The bot and a script would both feed input, and a bot run ends by levels rather than by
        // time, so these two are refused on this side.
        if (!o.inputScript.empty())
            return "--input-script cannot be used with --autoplay: the bot makes its own input";
        if (o.secondsGiven)
            return "--seconds cannot be used with --autoplay: the bot plays --levels";
    }
    // Each entry pairs whether the option was given with its name. std::pair turns both names into
    // plain pointers, so the entries share one type although the names differ in length, as the
    // braced list requires.
    for (const auto& [given, name] : {std::pair{!o.screenshots.empty(), "--screenshot"},
                                      std::pair{!o.soundReport.empty(), "--sound-report"}}) {
        if (!given || window) continue;
        // Reached only without a window, so o.headless tells the two causes apart: the player
        // asked for it, or there is no display.
        return std::string(name) + (o.headless
                                        ? " needs the window: it cannot be used with --headless"
                                        : " needs the window, and there is no display");
    }
    if (window) {
        if (o.secondsGiven) return "--seconds times a headless run: add --headless";
        // In the window --unpaced needs frames of fixed length, which --fixed-step or the bot
        // gives. So "--unpaced --autoplay" passes and "--unpaced" alone doesn't.
        if (o.unpaced && !o.fixedStep && !o.autoplay)
            return "--unpaced needs --fixed-step (or --autoplay) in the window";
    } else {
        // From here on the run is headless, by request or for lack of a display.
        if (o.unpaced) return "--unpaced is for the window: a headless run is never paced";
        // Tracing stays allowed in a headless run without the bot.
        if (!o.traceTexts.empty() && o.autoplay)
            return "--trace-text cannot be used with a headless --autoplay: it prints no log";
    }
    return {};
}

// A raw string, printed exactly as laid out here, line breaks and indents included. Quotes and
// single brackets may be used freely, but a closing bracket directly followed by a quote would end
// the text. The defaults and option names are typed by hand, so a change in Options or
// ParseOptions has to be repeated here.
std::string HelpText() {
    return R"(Usage: tilecairn [options]

With no options the game opens its window at the stored progress. Without a
display it shows a headless demonstration instead: the bot plays 3 levels on
a throw-away store, so the saved game is left alone (unless --data-dir names
a folder to play on).

  --data-dir DIR          preference store, logs and stand-in server folder
                          (default: $XDG_DATA_HOME/tilecairn)
  --seed N                fix the random generator
  --headless              no window, no audio device; fixed frame time, full speed
  --seconds S             game seconds a headless run lasts (default 10)
  --autoplay              the bot plays: in the window at real speed when there
                          is a display, headless otherwise
  --levels N              levels the bot plays (default 1)
  --lose                  the bot plays to lose, to reach the fail panel: it
                          fills the board, never clearing enough for the goal,
                          so each level ends out of space (then it restarts it)
  --report FILE           write the autoplay report as JSON
  --record-script FILE    the bot also writes its pointer events as an input
                          script (canvas units, replays on any screen)
  --input-script FILE     replay timed pointer and key events (game time);
                          the format is in README.md
  --fixed-step            run the window on the fixed frame time
  --unpaced               with --fixed-step, or with --autoplay in the window:
                          fixed frames as fast as the window draws them
  --screenshot FILE       save a PNG of the window ...
  --after SECONDS         ... after SECONDS of game time; repeat the pair for
                          more pictures; the window closes after the last
                          (with --autoplay, when the bot is done)
  --sound-report FILE     when the window closes, write each clip played and
                          how much of it reached the sound device
  --trace-text NAME       log every change of the named label's text with the
                          game time (repeatable; e.g. CashText)
  --now YYYY-MM-DDTHH:MM:SS
                          fix the start of the services clock (UTC)
  --prefs-dump            print the preference store as JSON and exit
  --start-scene NAME      open the named scene directly (Splash, MainMenu, Game)
  --dev                   developer keys and panels
  --balance --levels A-B --seeds N [--skill strong,greedy,random,weak]
            [--jobs J] [--data-dir DIR] [--compare OLD.json] --out DIR
                          measure the level curve with the bot (README.md,
                          "Balancing a level curve"); --shard K/M and
                          --merge DIR... spread a sweep over machines
  --help                  this text

Options that a run would ignore, and options given twice, are refused.
In the window F12 saves a screenshot into the current folder.
)";
}

}  // namespace app
