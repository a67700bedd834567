/// @file Log.h
/// The engine log: one process-wide log with pluggable sinks.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line of the log as a sink sees it.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The engine log. Game code calls Log::Info / Warning / Error with the exact
/// line its design prints; sinks (console, file, test capture) receive every
/// line in order. Safe to call from any thread.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    /// Console echo (stderr) is on by default; tests and headless runs turn it off.
    static void SetConsole(bool on);
};

/// Records every log line while alive; tests assert on exact lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Lines() const;
    /// True when some line equals `text` exactly.
    bool Contains(std::string_view text) const;
    /// True when some line contains `fragment`.
    bool ContainsFragment(std::string_view fragment) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    int sinkId_;
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
