/// @file AutoplayReport.cpp
#include "app/AutoplayReport.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

namespace app {

// Turns the list of played levels into totals, console text and a JSON document. Nothing is
// cached: Summary and Json both recompute their figures from the levels through the same counting
// methods, so the two agree for the same report. Results are matched by exact text, so a level
// whose result is none of the known names adds to the level total but to no result count.
int AutoplayReport::Count(std::string_view result) const {
    return static_cast<int>(std::count_if(
        levels.begin(), levels.end(), [&](const AutoplayLevel& l) { return l.result == result; }));
}

int AutoplayReport::Drops() const {
    int n = 0;
    for (const AutoplayLevel& l : levels) n += l.drops;
    return n;
}

int AutoplayReport::Merges() const {
    int n = 0;
    for (const AutoplayLevel& l : levels) n += l.merges;
    return n;
}

int AutoplayReport::TilesCleared() const {
    int n = 0;
    for (const AutoplayLevel& l : levels) n += l.tilesCleared;
    return n;
}

std::string AutoplayReport::LevelLine(const AutoplayLevel& l) {
    // snprintf cuts a line that would not fit instead of overrunning. The widths are minimums:
    // 63.5 seconds prints as 63.50 padded to eight places, while a longer layout name pushes the
    // later columns right.
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %-3d %-10s %-7s %-22s drops %-4d merges %-4d cleared %-5d %8.2f s",
                  l.level, l.layout.c_str(), l.result.c_str(), l.reason.c_str(), l.drops, l.merges,
                  l.tilesCleared, l.seconds);
    std::string text = line;
    // Added to the string after formatting, so the buffer's size does not limit it.
    if (l.offersClosed > 0) text += "  remove-ads offer closed";
    return text;
}

std::string AutoplayReport::Summary() const {
    char line[320];
    std::snprintf(
        line, sizeof line,
        "autoplay seed %llu: %zu levels, %d won, %d failed, %d stuck; %d drops, %d merges, "
        "%d tiles cleared, %.2f game seconds",
        static_cast<unsigned long long>(seed), levels.size(), Count(kWon), Count(kFailed),
        Count(kStuck), Drops(), Merges(), TilesCleared(), gameSeconds);
    std::string text = line;
    // The reason can be of any length, so it is appended here and not formatted into the fixed
    // buffer.
    if (!stopped.empty()) text += " (stopped: " + stopped + ")";
    return text;
}

std::string AutoplayReport::Json() const {
    // The ordered variant keeps keys in the order they are inserted, so the assignments below fix
    // the layout of the file.
    nlohmann::ordered_json doc;
    doc["seed"] = seed;
    // Made an array explicitly, so a run without levels writes [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AutoplayLevel& l : levels) {
        nlohmann::ordered_json entry;
        entry["level"] = l.level;
        entry["layout"] = l.layout;
        entry["result"] = l.result;
        entry["reason"] = l.reason;
        entry["drops"] = l.drops;
        entry["merges"] = l.merges;
        entry["tilesCleared"] = l.tilesCleared;
        entry["seconds"] = l.seconds;
        // Written only when above zero; a reader must take a missing key as 0.
        if (l.offersClosed > 0) entry["offersClosed"] = l.offersClosed;
        list.push_back(std::move(entry));
    }
    doc["levels"] = std::move(list);
    nlohmann::ordered_json summary;
    summary["levels"] = levels.size();
    summary["won"] = Count(kWon);
    summary["failed"] = Count(kFailed);
    summary["stuck"] = Count(kStuck);
    summary["drops"] = Drops();
    summary["merges"] = Merges();
    summary["tilesCleared"] = TilesCleared();
    summary["gameSeconds"] = gameSeconds;
    // Written even when empty, which means no reason for stopping was recorded.
    summary["stopped"] = stopped;
    doc["summary"] = std::move(summary);
    // Indents by two spaces. The strings must be valid UTF-8, because dump throws on anything
    // else.
    return doc.dump(2) + "\n";
}

}  // namespace app
