/// @file DataFolder.h
/// Where the player's data (preference store, logs, stand-in server) lives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// File name of the preference store inside the data folder.
inline constexpr std::string_view kPreferenceFileName = "prefs.sqlite";

struct DataFolderResult {
    std::filesystem::path path;
    /// Empty on success.
    std::string error;

    bool ok() const { return error.empty(); }
};

/// Chooses the data folder without touching the disk: `overrideDir` when not
/// empty, else `$XDG_DATA_HOME/tilecairn` (only an absolute XDG_DATA_HOME
/// counts), else `$HOME/.local/share/tilecairn`. Null or empty environment
/// values count as unset. Nothing when no rule applies.
std::optional<std::filesystem::path> ChooseDataFolder(std::string_view overrideDir,
                                                      const char* xdgDataHome, const char* home);

/// Chooses the data folder from the environment (or `overrideDir`, the
/// app's --data-dir) and creates it if missing. Failures are logged.
DataFolderResult LocateDataFolder(std::string_view overrideDir = {});

/// The preference store file inside `dataFolder`.
std::filesystem::path PreferenceFilePath(const std::filesystem::path& dataFolder);

}  // namespace engine
