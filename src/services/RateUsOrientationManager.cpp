/// @file RateUsOrientationManager.cpp
#include "services/RateUsOrientationManager.h"

#include "platform/engine/core/Screen.h"

// On each enable, activates the dialog that fits the current screen orientation; anything but the
// two portrait values counts as landscape, and an unset dialog is skipped.
void RateUsOrientationManager::OnEnable() {
    const engine::ScreenOrientation o = engine::Screen::orientation();
    const bool portrait = o == engine::ScreenOrientation::Portrait ||
                          o == engine::ScreenOrientation::PortraitUpsideDown;
    if (portrait && PortraitDialog)
        PortraitDialog->SetActive(true);
    else if (!portrait && LandscapeDialog)
        LandscapeDialog->SetActive(true);
}
