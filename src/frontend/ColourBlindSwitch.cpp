/// @file ColourBlindSwitch.cpp
#include "frontend/ColourBlindSwitch.h"

#include "board/ColourBlindMode.h"

// Toggle flips the shared mode, then Show reads it back for the mark.
void ColourBlindSwitch::Toggle() {
    ColourBlindMode::Toggle();
    Show();
}

void ColourBlindSwitch::Show() {
    if (onMarker) onMarker->SetActive(ColourBlindMode::Enabled());
}
