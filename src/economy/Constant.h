/// @file Constant.h
/// The daily-bonus and spin-date keys, read and written straight through the store.
#pragma once

#include <string>
#include <string_view>

/// Holds no state: every call goes to the preference store at once.
class Constant {
public:
    // The trailing underscores of the second and third keys are part of
    // every existing save; the first key has none.
    static constexpr std::string_view DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
    static constexpr std::string_view DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
    static constexpr std::string_view DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";
    static constexpr std::string_view DAILY_SPIN_DATE = "DailySpinDate";

    /// 1 while today's bonus may be claimed, 0 once it was claimed.
    static void SetDailyBonusDontShowAgain(int value);
    static int GetDailyBonusDontShowAgain();
    /// Index of the next bonus day.
    static void SetDailyBonusNumber(int value);
    static int GetDailyBonusNumber();
    /// Time of the last claim as decimal digits ("0" before the first claim).
    static void SetDailyBonusLastTime(std::string_view value);
    static std::string GetDailyBonusLastTime();
    /// Writes today's local date as "yyyy-MM-dd".
    static void SaveDailySpinDate();
    /// Today's local date (from the engine clock) as "yyyy-MM-dd".
    static std::string TodayDateText();
};
