/// @file IslandScreen.cpp
#include "meta/IslandScreen.h"

#include "frontend/SoundController.h"
#include "meta/FillButton.h"
#include "meta/IslandSystemManager.h"

void IslandScreen::Start() {
    if (IslandSystemManager::HasToShowUnlocking()) StartSequence(OpenWhenReady());
}

engine::Sequence IslandScreen::OpenWhenReady() {
    // The island manager sets its islands up on its first frame; the
    // unlocking mode comes after that.
    co_await engine::NextFrame();
    Open(true);
}

void IslandScreen::Open(bool unlocking) {
    if (panel) panel->SetActive(true);
    if (!manager) return;
    if (unlocking)
        manager->OpenUnlockMode();
    else
        manager->ChangeMode(IslandSystemModes::MenuMode, false);
}

void IslandScreen::Close() {
    if (SoundController::instance) SoundController::instance->ClickSound();
    if (manager && manager->fillbutton) manager->fillbutton->IsPressed = false;
    if (panel) panel->SetActive(false);
}
