/// @file ServicesClock.cpp
#include "platform/sdk/ServicesClock.h"

#include <charconv>
#include <chrono>

#include "platform/engine/core/Engine.h"

namespace sdk {
namespace {

// Checking the digits first refuses signs, which from_chars would accept: "-123" is not a year. On
// failure the output is left untouched.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + count, out);
    return true;
}

}  // namespace

void ServicesClock::Install(Mode mode, std::optional<engine::Clock::TimePoint> start) {
    const engine::Clock::TimePoint origin = start.value_or(std::chrono::system_clock::now());
    if (mode == Mode::EngineTime) {
        // The engine is looked up on each reading, so the source holds no pointer to one that may
        // end. Without an engine the clock stands at the start; from 22:10:00, an unscaled time of
        // 90.5 reads 22:11:30.5.
        engine::Clock::SetSource([origin] {
            const engine::Engine* running = engine::Engine::TryCurrent();
            const double elapsed = running ? running->time().unscaledTime : 0;
            return origin + std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                                std::chrono::duration<double>(elapsed));
        });
        return;
    }
    if (!start) {
        engine::Clock::SetSource(nullptr);
        return;
    }
    // Elapsed time comes from the steady clock, so adjusting the system clock does not make a
    // fixed start jump.
    const auto began = std::chrono::steady_clock::now();
    engine::Clock::SetSource([origin, began] {
        return origin + std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                            std::chrono::steady_clock::now() - began);
    });
}

void ServicesClock::Uninstall() {
    engine::Clock::SetSource(nullptr);
}

// The length and separators are checked first, so the fixed positions below are within the text.
std::optional<engine::Clock::TimePoint> ServicesClock::Parse(std::string_view text) {
    // 2026-12-24T22:10:00
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
        !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y},
                                           std::chrono::month{static_cast<unsigned>(mo)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years: 2026-02-29 is refused and 2028-02-29 accepted. Hour
    // 24 and second 60 are refused as well.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return std::chrono::sys_days{date} + std::chrono::hours{h} + std::chrono::minutes{mi} +
           std::chrono::seconds{s};
}

}  // namespace sdk
