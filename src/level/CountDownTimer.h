/// @file CountDownTimer.h
/// The level clock: counts whole seconds down, shows them as minutes and
/// seconds, warns once at nine seconds left and fails the level out of time
/// at zero. It lives on an object of its own, so hiding its display never
/// ends a countdown.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/time/Sequence.h"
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

    static constexpr std::string_view kTimerZeroLog = "Timer Zero";
    /// The warning sounds when fewer than ten seconds are left.
    static constexpr int kWarningSeconds = 9;

    /// Starts counting down from `seconds`; ignored while a countdown runs.
    void StartCountdown(int seconds);
    /// Stops a running countdown and redraws; nothing when none runs.
    void StopCountdown();
    void PauseTimer() { isPaused = true; }
    void ContinueTimer() { isPaused = false; }
    void SetCountdownTime(int time) { countdownTime = time; }
    /// Zero minutes, seconds and total, and redraw ("0:00").
    void ResetTimer();
    void UpdateText();
    /// "{0}:{1:D2}": 65 seconds read 1:05.
    static std::string FormatTime(int minutes, int seconds);

    /// After a revive: a level that ran out of time gets `reviveSeconds`
    /// afresh; one stopped by another failure counts on from where it stood.
    /// A level that was never timed stays untimed.
    void ContinueAfterRevive(int reviveSeconds);
    /// The last countdown ended at zero (failing the level out of time).
    bool ranOutOfTime() const { return ranOutOfTime_; }

    void OnDisable() override;

private:
    engine::Sequence Countdown();
    void SetTotal(int total);
    /// The countdown's end at zero or on deactivation: fails the level out
    /// of time unless the game is paused.
    void End(bool failLevel);

    engine::SequenceHandle countdown_;
    bool ranOutOfTime_ = false;
    bool stoppedWhileCounting_ = false;
};
