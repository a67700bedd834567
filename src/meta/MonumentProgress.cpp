/// @file MonumentProgress.cpp
#include "meta/MonumentProgress.h"

namespace {

// Converts between the saved comma-joined text and a list of upgrade counts. Each entry is parsed
// on its own, so a damaged one becomes 0 without shifting its neighbours.
int ReadEntry(std::string_view entry) {
    // Two characters at most keep the value far from overflow: "03" still reads as 3, while "12"
    // fails the range check at the end.
    if (entry.empty() || entry.size() > 2) return 0;
    int value = 0;
    for (char c : entry) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value <= kMonumentMaxUpgrades ? value : 0;
}

}  // namespace

std::vector<int> ReadMonumentProgress(std::string_view saved) {
    std::vector<int> counts;
    if (saved.empty()) return counts;
    for (;;) {
        const size_t comma = saved.find(',');
        counts.push_back(ReadEntry(saved.substr(0, comma)));
        // Checked after the push, so "3,,1" gives 3, 0, 1 and a trailing comma adds a last 0.
        if (comma == std::string_view::npos) return counts;
        saved.remove_prefix(comma + 1);
    }
}

std::string WriteMonumentProgress(const std::vector<int>& counts) {
    std::string text;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (k) text += ',';
        text += std::to_string(counts[k]);
    }
    return text;
}
