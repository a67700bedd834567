/// @file DataFolder.cpp
#include "platform/prefs/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Picks the folder for the player's data from an override or the environment, and makes sure it
// exists. ChooseDataFolder only applies the rules to the strings it is given; LocateDataFolder
// feeds it the real environment, creates the folder and logs failures.
constexpr std::string_view kFolderName = "tilecairn";
}

std::optional<fs::path> ChooseDataFolder(std::string_view overrideDir, const char* xdgDataHome,
                                         const char* home) {
    // The override is used as given, without the game's folder name added.
    if (!overrideDir.empty()) return fs::path(overrideDir);
    // The base-directory convention says a relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && fs::path(xdgDataHome).is_absolute()) {
        // An XDG_DATA_HOME of /srv/data gives /srv/data/tilecairn.
        return fs::path(xdgDataHome) / kFolderName;
    }
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / kFolderName;
    return std::nullopt;
}

DataFolderResult LocateDataFolder(std::string_view overrideDir) {
    DataFolderResult result;
    std::optional<fs::path> folder =
        ChooseDataFolder(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) {
        result.error = "no data folder: neither XDG_DATA_HOME nor HOME is set";
        Log::Error("data folder: " + result.error);
        return result;
    }
    result.path = *folder;
    std::error_code ec;
    fs::create_directories(result.path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // `ec` and by what now stands at the path.
    if (!ec && !fs::is_directory(result.path, ec)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) {
        // `path` stays set on failure, so callers have to check ok() before using it.
        result.error = "cannot create " + result.path.string() + ": " + ec.message();
        Log::Error("data folder: " + result.error);
    }
    return result;
}

fs::path PreferenceFilePath(const fs::path& dataFolder) {
    return dataFolder / kPreferenceFileName;
}

}  // namespace engine
