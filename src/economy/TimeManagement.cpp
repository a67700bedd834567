/// @file TimeManagement.cpp
#include "economy/TimeManagement.h"

#include "economy/ClaimTime.h"
#include "economy/Constant.h"
#include "platform/engine/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

void TimeManagement::Awake() {
    const bool first =
        instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::SurvivesLoads);
    Measure();
    if (!first) engine::Destroy(&gameObject());
}

void TimeManagement::OnDestroy() {
    instance.Release(this);
}

void TimeManagement::Measure() {
    currentDate = ClaimTime::Now();
    std::int64_t lastClaim = currentDate;
    if (engine::PlayerPrefs::HasKey(Constant::DAILY_BONUS_LAST_TIME)) {
        const std::optional<std::int64_t> stored =
            ClaimTime::Decode(Constant::GetDailyBonusLastTime());
        if (stored) {
            lastClaim = *stored;
        } else {
            // A damaged claim time counts as a missed day: the row starts
            // again from its first day instead of stopping the menu.
            engine::Log::Warning(kUnreadableClaimLog);
            lastClaim = currentDate - 2 * ClaimTime::kTicksPerDay;
        }
    }
    bonusTimeDifference = currentDate - lastClaim;
    if (WholeDays() > 0) Constant::SetDailyBonusDontShowAgain(1);
}

std::int64_t TimeManagement::WholeDays() const {
    return ClaimTime::WholeDays(bonusTimeDifference);
}
