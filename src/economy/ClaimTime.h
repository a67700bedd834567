/// @file ClaimTime.h
/// The daily bonus's claim time as it is stored: one signed 64-bit number
/// written as decimal digits.
///
/// The number is the local wall-clock time (the services clock read in the
/// device's time zone) as a count of 100-nanosecond ticks since
/// 0001-01-01 00:00:00 on the proleptic Gregorian calendar. Local rather
/// than UTC: a claim is "once per calendar day" as the player sees the
/// calendar. 2026-12-25 10:00:00 is 639337896000000000. The store keeps
/// digits only: no sign, no spaces, at most 19 of them; anything else (or a
/// time past 9999-12-31) does not parse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/time/Clock.h"

namespace ClaimTime {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

/// Ticks of a civil date and time.
std::int64_t FromCivil(int year, int month, int day, int hour, int minute, int second);
/// `at` in local time, as ticks.
std::int64_t Local(engine::Clock::TimePoint at);
/// The services clock's "now" in local time, as ticks.
std::int64_t Now();
/// The stored form.
std::string Encode(std::int64_t ticks);
/// The ticks of a stored claim time; empty when it is not one.
std::optional<std::int64_t> Decode(std::string_view text);
/// Whole 24-hour periods in `ticks` (truncated toward zero).
inline std::int64_t WholeDays(std::int64_t ticks) {
    return ticks / kTicksPerDay;
}

}  // namespace ClaimTime
