/// @file SplashSceneController.cpp
#include "frontend/SplashSceneController.h"

#include <cmath>

#include "platform/engine/time/Time.h"
#include "platform/sdk/Browser.h"

// Hides the logo at once, then lets two independent timers run from Start: one shows the logo, the
// other drives the label and the bar from the same share. When the count is over, the second one
// switches the last two objects on.
void SplashSceneController::Awake() {
    if (LogoArea) LogoArea->SetActive(false);
}

void SplashSceneController::Start() {
    Invoke(
        [this] {
            if (LogoArea) LogoArea->SetActive(true);
        },
        kLogoDelay, engine::TimeMode::Realtime);
    StartSequence(Progress());
}

std::string SplashSceneController::PercentLabel(double share) {
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return std::to_string(static_cast<long long>(std::nearbyint(share * 100))) + "%";
}

engine::Sequence SplashSceneController::Progress() {
    double t = 0;
    // With a duration of 2 s, t = 0.25 gives a share of 0.125, and 12.5 is shown as "12%". A
    // duration of 0 skips the loop, so nothing is divided by it.
    while (t < durationInSeconds) {
        const double share = t / durationInSeconds;
        if (loadingText) loadingText->text = PercentLabel(share);
        if (loadingFillerBar) loadingFillerBar->fillAmount = static_cast<float>(share);
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop ends without drawing a share of 1, so the full state is set here.
    if (loadingText) loadingText->text = std::string(kFullLabel);
    if (loadingFillerBar) loadingFillerBar->fillAmount = 1;
    co_await engine::WaitRealtime(kSwitchOnDelay);
    if (Corvanta) Corvanta->SetActive(true);
    if (FirebaseRemoteValues) FirebaseRemoteValues->SetActive(true);
}

void SplashSceneController::PrivacyPolicyLinkButton() {
    sdk::Browser::Open(privacyPolicyLink);
}
