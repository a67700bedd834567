/// @file AdsStrategy.h
/// The remote interstitial and ad-break strategy, with its built-in defaults.
#pragma once

#include <tuple>

#include "platform/json/JsonField.h"

// Holds the ad strategy as plain values that are usable as soon as the struct is constructed, with
// the timer and level strategies on and the hybrid one off. Fields ties each member to its JSON
// name, so the record code can go through them without knowing this type. The remote documents
// fuzz target traps if ReadAdsStrategy returns a negative TBTimerValue, HBTimerValue or
// CoolDownTimerValue.
struct AdsStrategy {
    bool TimerBaseStrategy = true;
    bool LevelBaseStrategy = true;
    bool HybridTimerBaseStrategy = false;
    int LBStartValue = 1;
    int LBSequence = 1;
    int TBStartValue = 1;
    int TBTimerValue = 60;
    bool HBLevelAdEnabled = true;
    int HBLevelStartValue = 1;
    int HBLevelSequence = 1;
    bool HBTimerAdEnabled = true;
    int HBTimerStartValue = 1;
    int HBTimerValue = 90;
    int CoolDownTimerValue = 60;
    // The strings are the names used in the document, so renaming one breaks the match with
    // existing documents. A new member needs an entry here to take part in JSON.
    static constexpr auto Fields() {
        return std::tuple{
            engine::Field("TimerBaseStrategy", &AdsStrategy::TimerBaseStrategy),
            engine::Field("LevelBaseStrategy", &AdsStrategy::LevelBaseStrategy),
            engine::Field("HybridTimerBaseStrategy", &AdsStrategy::HybridTimerBaseStrategy),
            engine::Field("LBStartValue", &AdsStrategy::LBStartValue),
            engine::Field("LBSequence", &AdsStrategy::LBSequence),
            engine::Field("TBStartValue", &AdsStrategy::TBStartValue),
            engine::Field("TBTimerValue", &AdsStrategy::TBTimerValue),
            engine::Field("HBLevelAdEnabled", &AdsStrategy::HBLevelAdEnabled),
            engine::Field("HBLevelStartValue", &AdsStrategy::HBLevelStartValue),
            engine::Field("HBLevelSequence", &AdsStrategy::HBLevelSequence),
            engine::Field("HBTimerAdEnabled", &AdsStrategy::HBTimerAdEnabled),
            engine::Field("HBTimerStartValue", &AdsStrategy::HBTimerStartValue),
            engine::Field("HBTimerValue", &AdsStrategy::HBTimerValue),
            engine::Field("CoolDownTimerValue", &AdsStrategy::CoolDownTimerValue)};
    }
};
