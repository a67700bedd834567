/// @file Log.cpp
#include "platform/engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace engine {
namespace {

// Sends each log line to stderr, unless the console is off, and to the registered sinks, all
// through one process-wide state behind a mutex. LogCapture registers itself as a sink for its
// lifetime and keeps the entries under a second mutex, so lines written on one thread can be read
// on another. The log's mutex is taken first, the capture's second.
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
};

LogState& State() {
    // Built on first use, so logging also works from static constructors in other source files.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    LogEntry entry{level, std::string(text)};
    if (state.console) std::fprintf(stderr, "%s%s\n", Prefix(level), entry.text.c_str());
    // Sinks run in id order with the mutex held, so a sink must not log, or add or remove sinks,
    // itself.
    for (auto& [id, sink] : state.sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetConsole(bool on) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = on;
}

LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](const LogEntry& e) {
          std::lock_guard lock(mutex_);
          entries_.push_back(e);
      })) {}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, so no sink call can touch entries_ once this returns.
    Log::RemoveSink(sinkId_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const auto& e : entries_) lines.push_back(e.text);
    return lines;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        // An empty fragment matches any entry, but the result is still false when there are none.
        return e.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
