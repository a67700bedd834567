/// @file TimeManagement.h
/// How long ago the daily bonus was last claimed, measured once per app run.
#pragma once

#include <cstdint>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/SingleInstance.h"

/// The first one keeps its object across scene loads and its measurement
/// is the one the bonus panel uses; a later one (a reloaded menu) measures
/// too, can still open today's free claim, and then removes its object.
class TimeManagement : public engine::Component {
public:
    static inline engine::SingleInstance<TimeManagement> instance;

    /// Local time when this one was created, in claim-time ticks.
    std::int64_t currentDate = 0;
    /// currentDate − the last claim, in ticks.
    std::int64_t bonusTimeDifference = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Whole days (24-hour periods, truncated) in bonusTimeDifference.
    std::int64_t WholeDays() const;

    static constexpr std::string_view kUnreadableClaimLog =
        "TimeManagement: the stored claim time is not a time; the row starts again";

private:
    void Measure();
};
