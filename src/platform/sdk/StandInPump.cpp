/// @file StandInPump.cpp
#include "platform/sdk/StandInPump.h"

#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdScreen.h"
#include "platform/sdk/StandIn.h"

namespace sdk {

void StandInPump::Update() {
    // The hub is one object for the whole process; kept, as this runs every frame.
    static StandInHub& hub = StandIns::hub();
    hub.Pump();
    // The ad screen gets its overlay the first time something is on it.
    if (!overlayMade_ && (AdScreen::Current() || !AdScreen::Banners().empty())) {
        AdOverlay::Ensure();
        overlayMade_ = true;
    }
}

}  // namespace sdk
