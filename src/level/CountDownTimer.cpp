/// @file CountDownTimer.cpp
#include "level/CountDownTimer.h"

#include <cstdio>

#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/time/Time.h"

namespace {

constexpr double kTimeEpsilon = 1e-6;

bool GamePaused() {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->pause;
}

}  // namespace

void CountDownTimer::StartCountdown(int from) {
    if (isCounting) return;
    SetTotal(from);
    ranOutOfTime_ = false;
    stoppedWhileCounting_ = false;
    UpdateText();
    countdown_ = StartSequence(Countdown());
    isCounting = static_cast<bool>(countdown_);
}

void CountDownTimer::SetTotal(int total) {
    totalSeconds = total;
    minutes = totalSeconds / 60;
    seconds = totalSeconds % 60;
}

engine::Sequence CountDownTimer::Countdown() {
    for (;;) {
        if (totalSeconds <= 0) {
            // Zero reached under the pause panel holds there: the level
            // fails when play resumes, not never.
            UpdateText();
            while (GamePaused()) co_await engine::NextFrame();
            End(true);
            co_return;
        }
        if (isPaused) {
            co_await engine::NextFrame();
            continue;
        }
        UpdateText();
        // One second of unpaused game time: a pause in the middle of a
        // second holds that second too.
        double counted = 0;
        while (counted + kTimeEpsilon < 1.0) {
            co_await engine::NextFrame();
            if (!isPaused) counted += engine::Time::deltaTime();
        }
        SetTotal(totalSeconds - 1);
        if (totalSeconds <= kWarningSeconds && !actionPerformed) {
            if (SoundController::instance) SoundController::instance->ClockSound();
            actionPerformed = true;
        }
    }
}

void CountDownTimer::End(bool failLevel) {
    countdown_ = {};
    if (!isCounting) return;
    isCounting = false;
    if (failLevel) {
        engine::Log::Info(kTimerZeroLog);
        ranOutOfTime_ = true;
        if (GameManager* gm = GameManager::instance.get()) gm->Retry(true);
    }
    UpdateText();
}

void CountDownTimer::OnDisable() {
    // The engine stops the sequence with the object; the countdown ends
    // here as it would have on its next step.
    if (!isCounting) return;
    StopSequence(countdown_);
    // Going with its scene is no failure: the level is being left.
    const bool leaving = destroyPending() || gameObject().destroyPending();
    End(!leaving && !GamePaused());
}

void CountDownTimer::StopCountdown() {
    if (!isCounting) return;
    StopSequence(countdown_);
    countdown_ = {};
    isCounting = false;
    stoppedWhileCounting_ = true;
    UpdateText();
}

void CountDownTimer::ContinueAfterRevive(int reviveSeconds) {
    if (ranOutOfTime_) {
        StartCountdown(reviveSeconds);
    } else if (stoppedWhileCounting_) {
        StartCountdown(totalSeconds);
    }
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
