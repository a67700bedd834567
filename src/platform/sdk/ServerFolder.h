/// @file ServerFolder.h
/// The stand-in server folder inside the data folder:
///
///     server/firebase/<key>    one Remote Config value, as text
///     server/bytebrew/<key>    one ByteBrew remote value, as text
///     server/stand-ins.json    how the stand-ins answer in this run
///
/// A missing file means the service has nothing; a broken one is reported
/// in the log and the stand-in keeps its defaults.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

/// The remote services with a folder of values.
enum class RemoteService { Firebase, ByteBrew };

/// Largest value file read; anything bigger is refused with a log line.
inline constexpr std::uintmax_t kMaxServerFileBytes = 4u << 20;

class ServerFolder {
public:
    /// `<data folder>/server`, or empty when the run has no data folder.
    static std::filesystem::path Root();

    /// True for a key that names a plain file: letters, digits, '_', '-' and
    /// '.', not starting with '.', at most 128 characters. Keys come from the
    /// game, but a key must never walk out of the folder.
    static bool IsSafeKey(std::string_view key);

    /// The value of `key`, or nothing when there is no such file (or the key
    /// is unsafe, or the file unreadable or too big, both logged).
    static std::optional<std::string> ReadValue(RemoteService service, std::string_view key);
    /// Every value of the service's folder, by key (unsafe names skipped).
    static std::map<std::string, std::string> ReadAll(RemoteService service);

    /// The member `section` of server/stand-ins.json, or null when the file
    /// or the member is missing. The file is read once per run; a broken one
    /// is logged once and counts as empty.
    static const nlohmann::json& Script(std::string_view section);
    /// Forgets the document read (tests that write a new one).
    static void Forget();
};

}  // namespace sdk
