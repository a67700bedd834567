/// @file WindowChecks.h
/// What the window tests read back from a run of the real executable: a
/// data folder set to a level, the sound report, the traced label texts and
/// the screenshots' pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "economy/Preferences.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/AppProcess.h"
#include "support/Screenshots.h"

namespace testsupport {

namespace fs = std::filesystem;

/// The size of the window the tests open.
inline constexpr int kWindowWidth = 540, kWindowHeight = 960;
/// How far each channel of a pixel may stray from the colour a check
/// expects, out of 255.
inline constexpr int kChannelTolerance = 16;

/// A fresh data folder whose store says the player is on `level`.
inline void StoreLevel(const fs::path& dir, int level) {
    fs::create_directories(dir);
    auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(dir));
    ASSERT_TRUE(opened.ok()) << opened.message;
    ASSERT_TRUE(opened.store->SetInt(Preferences::kCurrentLevel.name, level));
}

/// One clip's line of the sound report.
struct Heard {
    int plays = 0;
    double seconds = 0;
    double peak = 0;
};

inline std::map<std::string, Heard> ReadSoundReport(const fs::path& path) {
    std::map<std::string, Heard> clips;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        Heard h;
        std::istringstream(line.substr(tab + 1)) >> h.plays >> h.seconds >> h.peak;
        clips[line.substr(0, tab)] = h;
    }
    return clips;
}

/// Every clip named was started and reached the device audibly.
inline void ExpectHeard(const fs::path& report, std::initializer_list<const char*> clips) {
    const std::map<std::string, Heard> heard = ReadSoundReport(report);
    for (const char* clip : clips) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(heard.count(clip)) << "never played; report:\n" << ReadFile(report);
        EXPECT_GE(heard.at(clip).plays, 1);
        EXPECT_GT(heard.at(clip).seconds, 0.02) << "played but not heard";
        EXPECT_GT(heard.at(clip).peak, 0.02) << "played but not heard";
    }
}

/// The values a label showed, in order, from the window's "Trace:" lines.
inline std::vector<std::pair<double, std::string>> TracedTexts(const std::string& log,
                                                               const std::string& name) {
    std::vector<std::pair<double, std::string>> shown;
    const std::string prefix = "Trace: " + name + " \"";
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t close = line.find("\" at ", prefix.size());
        if (close == std::string::npos) continue;
        shown.emplace_back(std::stod(line.substr(close + 5)),
                           line.substr(prefix.size(), close - prefix.size()));
    }
    return shown;
}

struct Png {
    RgbaSurface surface;

    explicit Png(const fs::path& path) : surface(LoadRgba(path)) {}
    bool ok() const { return surface && surface->w == kWindowWidth && surface->h == kWindowHeight; }
    /// The pixel at a screen point (origin bottom-left, as the script has it).
    SDL_Color At(float sx, float sy) const {
        const int x = std::clamp(static_cast<int>(std::lround(sx)), 0, surface->w - 1);
        const int y = std::clamp(static_cast<int>(std::lround(surface->h - sy)), 0, surface->h - 1);
        const Uint8* p = RgbaPixel(*surface, x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace testsupport
