/// @file FillButton.cpp
#include "meta/FillButton.h"

#include <string>

#include "meta/IslandSystemManager.h"
#include "platform/engine/core/Log.h"

void FillButton::OnPointerDown(const engine::PointerEventData&) {
    engine::Log::Info(std::string(kDownLog));
    IsPressed = true;
    // A new press replaces a loop still waiting in its tick; otherwise two loops would tick side
    // by side.
    if (hold_) StopSequence(hold_);
    hold_ = StartSequence(Hold());
}

void FillButton::OnPointerUp(const engine::PointerEventData&) {
    engine::Log::Info(std::string(kUpLog));
    IsPressed = false;
    if (IslandSystemManager::instance) IslandSystemManager::instance->StopSquishTween();
}

engine::Sequence FillButton::Hold() {
    while (IsPressed) {
        co_await engine::Wait(kTickInterval);
        // The button may have been released during the wait, and that release must not earn
        // another tick.
        if (!IsPressed) break;
        if (IslandSystemManager::instance) IslandSystemManager::instance->FillButton();
    }
    if (IslandSystemManager::instance) IslandSystemManager::instance->StopSquishTween();
    // The loop has ended, so the next press finds no handle to stop.
    hold_ = {};
}
