/// @file AnalyticsLog.h
/// What the analytics stand-ins send, one JSON object a line, in call order,
/// in `analytics.jsonl` of the data folder:
///
///     {"t":12.5,"service":"firebase","kind":"event","name":"LevelStart",
///      "params":[["LevelType","Classic"],["LevelNo",1]]}
///
/// `t` is seconds on the services clock since the log was opened (headless:
/// unscaled engine time, so a seed writes the same file). Parameters keep
/// their order, duplicates and types (integer, double, text). The same lines
/// are kept in memory for tests and the developer view.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

/// One parameter value as the service receives it.
using AnalyticsValue = std::variant<long long, double, std::string>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};
using AnalyticsParams = std::vector<AnalyticsParam>;

/// The value as text: integers in decimal, doubles in their shortest exact form.
std::string AnalyticsText(const AnalyticsValue& value);
/// A double in its shortest exact form ("0.0025", "37").
std::string ShortestNumber(double value);

struct AnalyticsLine {
    double t = 0;
    std::string service;  ///< "firebase", "bytebrew", "appsflyer"
    std::string kind;     ///< "event", "custom", "progression", "ad", "purchase", ...
    std::string name;
    AnalyticsParams params;
    /// Who sent it inside the game ("gameplay" for the game's own events);
    /// kept in memory only, never written.
    std::string origin;
    /// Counts every line written in the process, from 1 (in memory only).
    std::uint64_t sequence = 0;

    /// The first parameter called `key` as text, or empty.
    std::string Param(std::string_view key) const;
    /// Every parameter as text, in order.
    std::vector<std::pair<std::string, std::string>> TextParams() const;
};

class AnalyticsLog {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    /// Lines kept in memory; older ones fall out (the file keeps everything).
    static constexpr size_t kRecorderLimit = 20000;

    /// Appends to `<folder>/analytics.jsonl` from now on. A file that is not
    /// one of ours (a line that is no analytics object) is reported, moved
    /// aside as analytics.jsonl.damaged[-N] and a new one started. `t` counts
    /// from now.
    static void Open(const std::filesystem::path& folder);
    /// Stops writing the file (the recorder goes on).
    static void Close();
    /// Sends one line: into the file when open, and into the recorder.
    static void Write(std::string_view service, std::string_view kind, std::string_view name,
                      AnalyticsParams params);

    /// Tags the lines written while it lives with `origin` (in memory only).
    class ScopedOrigin {
    public:
        explicit ScopedOrigin(std::string_view origin);
        ~ScopedOrigin();
        ScopedOrigin(const ScopedOrigin&) = delete;
        ScopedOrigin& operator=(const ScopedOrigin&) = delete;

    private:
        std::string previous_;
    };

    /// The line as it is written to the file.
    static std::string Format(const AnalyticsLine& line);

    static const std::deque<AnalyticsLine>& Recorded();
    /// The last `count` lines as written, oldest first.
    static std::vector<std::string> LastLines(size_t count);
    static void ClearRecorded();
    /// Where a damaged file was moved on the last Open, or empty.
    static const std::string& movedAside();
};

}  // namespace sdk
