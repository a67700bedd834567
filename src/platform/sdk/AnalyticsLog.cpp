/// @file AnalyticsLog.cpp
#include "platform/sdk/AnalyticsLog.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/engine/core/Log.h"
#include "platform/engine/time/Clock.h"
#include "platform/sdk/StandIn.h"

namespace sdk {
namespace {

// An empty `file` means that lines go to the recorder alone. `origin` is the zero point of `t`,
// while `origin_tag` is the sender's name copied into each line.
struct State {
    std::optional<std::ofstream> file;
    engine::Clock::TimePoint origin{};
    bool originSet = false;
    std::deque<AnalyticsLine> recorded;
    std::string movedAside;
    std::string origin_tag;
    std::uint64_t sequence = 0;
};

State& state() {
    static State s;
    return s;
}

// Registered during static initialisation, which works in any order because state() creates its
// object on first use. `sequence` is left out on purpose of the reset: it counts lines for the
// whole process.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] {
        State& s = state();
        s.file.reset();
        s.originSet = false;
        s.recorded.clear();
        s.movedAside.clear();
        s.origin_tag.clear();
    });
    return true;
}();

bool IsOurLine(const std::string& text) {
    if (text.empty()) return true;
    // Parsing without exceptions yields a discarded value for bad JSON; that is not an object, so
    // the line is refused by the same test as any other wrong shape.
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    return line.is_object() && line.contains("t") && line["t"].is_number() &&
           line.contains("service") && line["service"].is_string() && line.contains("kind") &&
           line.contains("name") && line.contains("params") && line["params"].is_array();
}

/// True when every line of the file is one of ours and the last one is whole.
bool IsOurFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (content.empty()) return true;
    // A last line without its newline was cut short, and appending would join the next event to
    // it. An empty file passes before this, because back() needs at least one character.
    if (content.back() != '\n') return false;
    size_t start = 0;
    // The content ends with a newline, so each find succeeds. For "a\nb\n" the lines start at 0
    // and 2, and the loop stops when start reaches 4.
    while (start < content.size()) {
        const size_t end = content.find('\n', start);
        if (!IsOurLine(content.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// Tries ".damaged", then ".damaged-1" up to ".damaged-999", and takes the first name not in use.
// If the rename fails or all the names are taken, the file is deleted and an empty string
// returned, so Open can start a new file at the same path.
std::string MoveAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path target = path;
        target += n == 0 ? ".damaged" : ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        if (!ec) return target.string();
        break;
    }
    std::filesystem::remove(path, ec);
    return {};
}

double SecondsSinceOpen() {
    State& s = state();
    // A line written before any Open, or after a reset, starts the clock itself and gets a time
    // close to 0.
    if (!s.originSet) {
        s.origin = engine::Clock::Now();
        s.originSet = true;
    }
    return std::chrono::duration<double>(engine::Clock::Now() - s.origin).count();
}

/// A string as the JSON library writes it. Plain printable ASCII, which is
/// nearly every event, is copied; anything else goes through the library
/// (escapes, UTF-8 checks, and `lenient` replacing bytes that are not UTF-8).
void AppendJsonString(std::string& text, std::string_view value, bool lenient) {
    bool plain = true;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        text += '"';
        text += value;
        text += '"';
        return;
    }
    // The library's strict dump throws on text that is not valid UTF-8; the lenient one puts a
    // replacement character in its place.
    const nlohmann::json json = std::string(value);
    text +=
        lenient ? json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : json.dump();
}

/// A double as the JSON library writes it: its own shortest form ("37.0",
/// "0.0025", "1e-05"), and null for what JSON cannot hold.
void AppendJsonNumber(std::string& text, double value) {
    if (!std::isfinite(value)) {
        text += "null";
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, static_cast<size_t>(end - buffer));
}

void AppendJsonValue(std::string& text, const AnalyticsValue& value) {
    if (const auto* i = std::get_if<long long>(&value)) {
        // The longest value, -9223372036854775808, has 20 characters, so the conversion cannot run
        // out of room. to_chars writes no terminator, hence the append by length.
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *i);
        text.append(buffer, static_cast<size_t>(end - buffer));
    } else if (const auto* d = std::get_if<double>(&value)) {
        AppendJsonNumber(text, *d);
    } else {
        AppendJsonString(text, std::get<std::string>(value), true);
    }
}

}  // namespace

// Whole doubles have no decimal point here: 37.0 becomes "37", whereas the log file has "37.0"
// from AppendJsonNumber.
std::string ShortestNumber(double value) {
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string AnalyticsText(const AnalyticsValue& value) {
    if (const auto* i = std::get_if<long long>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return ShortestNumber(*d);
    return std::get<std::string>(value);
}

std::string AnalyticsLine::Param(std::string_view key) const {
    for (const AnalyticsParam& p : params)
        if (p.name == key) return AnalyticsText(p.value);
    return {};
}

std::vector<std::pair<std::string, std::string>> AnalyticsLine::TextParams() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(params.size());
    for (const AnalyticsParam& p : params) out.emplace_back(p.name, AnalyticsText(p.value));
    return out;
}

void AnalyticsLog::Open(const std::filesystem::path& folder) {
    State& s = state();
    // The old stream is closed before the file is inspected, since the file may be renamed or
    // deleted next.
    s.file.reset();
    s.movedAside.clear();
    const std::filesystem::path path = folder / kFileName;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !IsOurFile(path)) {
        s.movedAside = MoveAside(path);
        engine::Log::Warning("Analytics: " + path.string() +
                             " is not an analytics log; moved aside as " + s.movedAside +
                             " and a new one started");
    }
    // Append mode keeps the lines of earlier sessions. If the stream cannot be opened it is
    // dropped again, and Write goes on with the recorder only.
    s.file.emplace(path, std::ios::binary | std::ios::app);
    if (!*s.file) {
        engine::Log::Error("Analytics: cannot write " + path.string());
        s.file.reset();
    }
    s.origin = engine::Clock::Now();
    s.originSet = true;
}

void AnalyticsLog::Close() {
    state().file.reset();
}

std::string AnalyticsLog::Format(const AnalyticsLine& line) {
    // Members in this order, so the file reads the way the dashboard shows it.
    std::string text;
    text.reserve(128 + 32 * line.params.size());
    text += "{\"t\":";
    // Times are rounded to milliseconds: 12.34567 becomes 12346 after scaling and rounding, and is
    // written as 12.346.
    AppendJsonNumber(text, std::round(line.t * 1000) / 1000);
    text += ",\"service\":";
    AppendJsonString(text, line.service, false);
    text += ",\"kind\":";
    AppendJsonString(text, line.kind, false);
    text += ",\"name\":";
    AppendJsonString(text, line.name, false);
    text += ",\"params\":[";
    for (size_t i = 0; i < line.params.size(); ++i) {
        const AnalyticsParam& p = line.params[i];
        if (i) text += ',';
        text += '[';
        AppendJsonString(text, p.name, true);
        text += ',';
        AppendJsonValue(text, p.value);
        text += ']';
    }
    text += "]}";
    return text;
}

void AnalyticsLog::Write(std::string_view service, std::string_view kind, std::string_view name,
                         AnalyticsParams params) {
    State& s = state();
    // The values follow the member order of AnalyticsLine. The sequence number advances with or
    // without an open file.
    AnalyticsLine line{SecondsSinceOpen(), std::string(service), std::string(kind),
                       std::string(name),  std::move(params),    s.origin_tag,
                       ++s.sequence};
    if (s.file) {
        *s.file << Format(line) << '\n';
        // Flushing after each line hands it to the system, so lines already sent outlive a crash
        // of the game.
        s.file->flush();
    }
    s.recorded.push_back(std::move(line));
    // One line is added per call, so removing one is enough to stay within the limit.
    if (s.recorded.size() > kRecorderLimit) s.recorded.pop_front();
}

// This is the live recorder, not a copy; the next Write can invalidate iterators into it.
const std::deque<AnalyticsLine>& AnalyticsLog::Recorded() {
    return state().recorded;
}

std::vector<std::string> AnalyticsLog::LastLines(size_t count) {
    const std::deque<AnalyticsLine>& all = state().recorded;
    std::vector<std::string> out;
    // With 5 lines and a count of 2 the loop starts at 3. The comparison comes first because the
    // unsigned subtraction would wrap when more lines are asked for than exist.
    const size_t from = all.size() > count ? all.size() - count : 0;
    for (size_t i = from; i < all.size(); ++i) out.push_back(Format(all[i]));
    return out;
}

void AnalyticsLog::ClearRecorded() {
    state().recorded.clear();
}

const std::string& AnalyticsLog::movedAside() {
    return state().movedAside;
}

// The previous tag is saved before the new one replaces it, so scopes nest. They must end in
// reverse order of creation, as locals do, for each to restore the right tag.
AnalyticsLog::ScopedOrigin::ScopedOrigin(std::string_view origin)
    : previous_(std::move(state().origin_tag)) {
    state().origin_tag = std::string(origin);
}

AnalyticsLog::ScopedOrigin::~ScopedOrigin() {
    state().origin_tag = std::move(previous_);
}

}  // namespace sdk
