/// @file Constant.cpp
/// Daily-bonus and spin-date keys.
#include "economy/Constant.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "economy/Preferences.h"
#include "platform/engine/time/Clock.h"

void Constant::SetDailyBonusDontShowAgain(int value) {
    Preferences::Set(Preferences::kDailyBonusDontShowAgain, value);
}

int Constant::GetDailyBonusDontShowAgain() {
    return Preferences::Get(Preferences::kDailyBonusDontShowAgain);
}

void Constant::SetDailyBonusNumber(int value) {
    Preferences::Set(Preferences::kDailyBonusNumber, value);
}

int Constant::GetDailyBonusNumber() {
    return Preferences::Get(Preferences::kDailyBonusNumber);
}

void Constant::SetDailyBonusLastTime(std::string_view value) {
    Preferences::Set(Preferences::kDailyBonusLastTime, value);
}

std::string Constant::GetDailyBonusLastTime() {
    return Preferences::Get(Preferences::kDailyBonusLastTime);
}

void Constant::SaveDailySpinDate() {
    Preferences::Set(Preferences::kDailySpinDate, TodayDateText());
}

std::string Constant::TodayDateText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::Clock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}
