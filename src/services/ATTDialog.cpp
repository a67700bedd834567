/// @file ATTDialog.cpp
#include "services/ATTDialog.h"

#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "services/Corvanta.h"

// Switches on one of two explainer layouts by screen orientation and passes the tracking answer to
// the facade. A layout that is not set is skipped.
void ATTDialog::Start() {
    const bool isPortrait = engine::Screen::orientation() == engine::ScreenOrientation::Portrait;
    if (isPortrait && portrait)
        portrait->SetActive(true);
    else if (!isPortrait && landscape)
        landscape->SetActive(true);
}

void ATTDialog::OKClicked() {
    engine::Log::Info(std::string(kShowing));
}

// Without a facade the answer is dropped.
void ATTDialog::AuthorizationTrackingReceived(int status) {
    if (Corvanta* facade = Corvanta::Instance()) facade->OnTrackingAuthorization(status);
}

// Only LandscapeLeft picks the landscape layout; every other orientation gets the portrait one,
// whereas ATTDialog tests for Portrait.
void CustomATT::Start() {
    const bool landscapeLeft =
        engine::Screen::orientation() == engine::ScreenOrientation::LandscapeLeft;
    if (landscapeLeft && landscape)
        landscape->SetActive(true);
    else if (!landscapeLeft && portait)
        portait->SetActive(true);
}
