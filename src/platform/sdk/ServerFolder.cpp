/// @file ServerFolder.cpp
#include "platform/sdk/ServerFolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/core/Log.h"
#include "platform/sdk/StandIn.h"

namespace sdk {
namespace {

constexpr std::string_view kStandInsFile = "stand-ins.json";

// Anything other than Firebase maps to the second folder, so a new service needs its own case
// here.
std::string_view FolderName(RemoteService service) {
    return service == RemoteService::Firebase ? "firebase" : "bytebrew";
}

/// The file's text; nothing (logged) when it cannot be read or is too big.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is ordinary and returns nothing without a log line. The error_code overloads
    // report problems without throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // The size is checked before reading, so an oversized file is never loaded; one of exactly
    // 4,194,304 bytes is still accepted.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxServerFileBytes) {
        engine::Log::Warning("Stand-ins: " + file.string() +
                             (ec ? " cannot be read: " + ec.message() : " is too big; ignored"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets failbit without eofbit, so it is reported here too.
    if (!in.good() && !in.eof()) {
        engine::Log::Warning("Stand-ins: " + file.string() + " cannot be read");
        return std::nullopt;
    }
    return text.str();
}

// The read flag is separate from the document, so a missing or broken file also counts as read and
// is not tried again.
struct ScriptCache {
    bool read = false;
    nlohmann::json document = nlohmann::json::object();
};
ScriptCache& Cache() {
    static ScriptCache cache;
    return cache;
}

const bool g_forgetOnReset = [] {
    StandIns::OnReset([] { ServerFolder::Forget(); });
    return true;
}();

}  // namespace

std::filesystem::path ServerFolder::Root() {
    const std::string& data = StandIns::dataFolder();
    // Callers test for the empty path before joining names to it; otherwise the result would be
    // relative to the working directory.
    if (data.empty()) return {};
    return std::filesystem::path(data) / "server";
}

// Only listed ASCII characters pass, so neither slash nor backslash can appear. "banner_1.2" is
// accepted, "a/b" fails at the slash, and "../x" fails on its first character.
bool ServerFolder::IsSafeKey(std::string_view key) {
    if (key.empty() || key.size() > 128 || key.front() == '.') return false;
    for (char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::optional<std::string> ServerFolder::ReadValue(RemoteService service, std::string_view key) {
    const std::filesystem::path root = Root();
    if (root.empty()) return std::nullopt;
    if (!IsSafeKey(key)) {
        engine::Log::Warning("Stand-ins: refused the remote key \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    return ReadFile(root / FolderName(service) / std::string(key));
}

std::map<std::string, std::string> ServerFolder::ReadAll(RemoteService service) {
    std::map<std::string, std::string> values;
    const std::filesystem::path root = Root();
    if (root.empty()) return values;
    std::error_code ec;
    // With the error_code constructor a missing folder gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(root / FolderName(service), ec)) {
        const std::string key = entry.path().filename().string();
        if (!IsSafeKey(key)) continue;
        // A subfolder may pass the name check, but ReadFile returns nothing for it. An empty file
        // is kept as an empty value.
        if (std::optional<std::string> text = ReadFile(entry.path())) values[key] = *text;
    }
    return values;
}

// The reference points into the cache or to the static null, so callers must not hold it across
// Forget.
const nlohmann::json& ServerFolder::Script(std::string_view section) {
    static const nlohmann::json none;
    ScriptCache& cache = Cache();
    if (!cache.read) {
        cache.read = true;
        const std::filesystem::path root = Root();
        std::optional<std::string> text =
            root.empty() ? std::nullopt : ReadFile(root / std::string(kStandInsFile));
        if (text) {
            // With exceptions turned off, malformed text yields a discarded value, which is not an
            // object and so reaches the same warning.
            nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
            if (document.is_object())
                cache.document = std::move(document);
            else
                engine::Log::Warning(
                    "Stand-ins: server/stand-ins.json is not a JSON object; "
                    "the stand-ins keep their defaults");
        }
    }
    auto it = cache.document.find(section);
    return it == cache.document.end() ? none : *it;
}

void ServerFolder::Forget() {
    Cache() = ScriptCache{};
}

}  // namespace sdk
