/// @file IslandScreen.h
/// The island screen as a panel of the main menu: opened from the menu's
/// button, and by itself in unlocking mode when the player comes to the menu
/// with currency from won levels still to spend ("HasToShowUnlocking").
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class IslandSystemManager;

class IslandScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<IslandSystemManager> manager;

    void Start() override;
    /// Shows the screen; in unlocking mode with the fill button ready.
    void Open(bool unlocking);
    void Close();
    bool IsOpen() const { return panel && panel->activeSelf(); }

private:
    engine::Sequence OpenWhenReady();
};
