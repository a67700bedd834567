/// @file PowerUpData.h
/// One power-up as scene data: its name (also the key of its stored count),
/// description, price, unlock level and the parts of its button.
#pragma once

#include <string>

#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

struct PowerUpData {
    /// Shown in the purchase dialog and the preference key of the count;
    /// the main menu, daily bonus and spin wheel add to the same keys.
    std::string Name;
    std::string Description;
    /// Covers the button while the power-up is locked.
    engine::Ref<engine::Image> Image;
    /// The price coin on the button, shown only while none is left.
    engine::Ref<engine::Image> coinImage;
    std::string LockSprite, UnlockSprite;
    /// The count badge; its parent is the badge itself, shown once unlocked.
    engine::Ref<engine::Text> CountText;
    int Price = 0;
    /// Unlocked on every level above this one.
    int UnlockAfterLevel = 0;
    bool isUnlocked = false;
};
