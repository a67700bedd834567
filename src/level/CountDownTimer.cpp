/// @file CountDownTimer.cpp
#include "level/CountDownTimer.h"

#include <cstdio>

void CountDownTimer::StopCountdown() {
    isCounting = false;
    StopAllSequences();
}

void CountDownTimer::ResetTimer() {
    minutes = 0;
    seconds = 0;
    totalSeconds = 0;
    UpdateText();
}

void CountDownTimer::UpdateText() {
    if (countdownText) countdownText->text = FormatTime(minutes, seconds);
}

std::string CountDownTimer::FormatTime(int minutes, int seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, seconds);
    return buffer;
}
