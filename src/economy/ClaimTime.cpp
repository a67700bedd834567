/// @file ClaimTime.cpp
#include "economy/ClaimTime.h"

#include <charconv>
#include <ctime>

namespace ClaimTime {
namespace {

/// Days from 0001-01-01 to the given date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days lie between 0001-01-01 and 1970-01-01; 719468 between
    // 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

const std::int64_t kLatest = FromCivil(9999, 12, 31, 23, 59, 59);

}  // namespace

std::int64_t FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return ((days * 24 + hour) * 60 + minute) * 60 * kTicksPerSecond +
           static_cast<std::int64_t>(second) * kTicksPerSecond;
}

std::int64_t Local(engine::Clock::TimePoint at) {
    const auto since = at.time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto rest =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since - std::chrono::seconds(seconds))
            .count();
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec) +
           rest / 100;
}

std::int64_t Now() {
    return Local(engine::Clock::Now());
}

std::string Encode(std::int64_t ticks) {
    return std::to_string(ticks);
}

std::optional<std::int64_t> Decode(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (error != std::errc() || end != text.data() + text.size() || ticks > kLatest)
        return std::nullopt;
    return ticks;
}

}  // namespace ClaimTime
