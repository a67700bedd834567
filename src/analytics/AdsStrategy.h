/// @file AdsStrategy.h
/// The remote interstitial and ad-break strategy, with its built-in defaults.
#pragma once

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
};
