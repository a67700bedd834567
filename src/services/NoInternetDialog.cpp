/// @file NoInternetDialog.cpp
#include "services/NoInternetDialog.h"

#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Screen.h"
#include "platform/sdk/Reachability.h"
#include "services/Corvanta.h"

// Shows the dialog layout that matches the screen, with every orientation other than LandscapeLeft
// using portrait, and handles its quit and retry buttons.
void NoInternetDialog::OnEnable() {
    const bool landscapeLeft =
        engine::Screen::orientation() == engine::ScreenOrientation::LandscapeLeft;
    if (landscapeLeft && landscape)
        landscape->SetActive(true);
    else if (!landscapeLeft && portrait)
        portrait->SetActive(true);
}

// Null when neither layout is active, so retry checks the result before hiding it.
engine::GameObject* NoInternetDialog::Shown() const {
    if (landscape && landscape->activeSelf()) return landscape.get();
    if (portrait && portrait->activeSelf()) return portrait.get();
    return nullptr;
}

void NoInternetDialog::quite() {
    // Logged before Quit, while the application is still running.
    if (Corvanta* facade = Corvanta::Instance()) facade->logEvent(kQuitEvent);
    engine::Application::Quit();
}

void NoInternetDialog::retry() {
    if (sdk::Reachability::IsReachable()) {
        if (engine::GameObject* shown = Shown()) shown->SetActive(false);
        // Hiding the layout is not enough: the facade is told as well, so it can end its own side
        // of the dialog.
        if (Corvanta* facade = Corvanta::Instance()) facade->disableNoInternetDialog();
        return;
    }
    if (Corvanta* facade = Corvanta::Instance()) facade->logEvent(kRetryEvent);
    engine::Log::Info(std::string(kStillOffline));
    Corvanta::_ShowAndroidToastMessage(kRetryToast);
}
