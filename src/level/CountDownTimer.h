/// @file CountDownTimer.h
/// The level clock's state and display. Nothing in a level starts it; the
/// win and fail paths stop it and the level set-up resets it.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Text.h"

class CountDownTimer : public engine::Component {
public:
    engine::Ref<engine::Text> countdownText;
    int countdownTime = 0;
    int totalSeconds = 0;
    int minutes = 0;
    int seconds = 0;
    bool isCounting = false;
    bool isPaused = false;
    bool actionPerformed = false;

    void StopCountdown();
    void PauseTimer() { isPaused = true; }
    void ContinueTimer() { isPaused = false; }
    void SetCountdownTime(int time) { countdownTime = time; }
    /// Zero minutes, seconds and total, and redraw ("0:00").
    void ResetTimer();
    void UpdateText();
    /// "{0}:{1:D2}": 65 seconds read 1:05.
    static std::string FormatTime(int minutes, int seconds);
};
