/// @file Clock.h
/// "Now" for dates (daily rewards, timestamps), injectable so tests can move days.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    /// Replaces the source of Now(); pass nullptr for the system clock.
    static void SetSource(std::function<TimePoint()> source);
};

/// A clock a test moves by hand; installs itself while alive.
class ManualClock {
public:
    explicit ManualClock(Clock::TimePoint start);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Set(Clock::TimePoint t) { now_ = t; }
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }
    void AdvanceDays(int days) { now_ += std::chrono::hours(24 * days); }
    Clock::TimePoint now() const { return now_; }

private:
    Clock::TimePoint now_;
};

}  // namespace engine
