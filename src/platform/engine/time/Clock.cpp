/// @file Clock.cpp
#include "platform/engine/time/Clock.h"

namespace engine {
namespace {
// Gives the current time from a replaceable source, or from the system clock while none is set.
// ManualClock installs a source that reads its own now_, and its destructor removes that source.
std::function<Clock::TimePoint()>& Source() {
    static std::function<Clock::TimePoint()> source;
    return source;
}
}  // namespace

Clock::TimePoint Clock::Now() {
    auto& source = Source();
    return source ? source() : std::chrono::system_clock::now();
}

void Clock::SetSource(std::function<TimePoint()> source) {
    Source() = std::move(source);
}

ManualClock::ManualClock(Clock::TimePoint start) : now_(start) {
    Clock::SetSource([this] { return now_; });
}

ManualClock::~ManualClock() {
    Clock::SetSource(nullptr);
}

}  // namespace engine
