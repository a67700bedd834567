/// @file AdsDevPanel.cpp
#include "services/AdsDevPanel.h"

#include "level/DevMode.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "services/Corvanta.h"

// Lets a developer fire the facade's ad operations by hand and follow the results in the log. Each
// action reads the placement from the drop-down, calls the facade and logs the request, and the
// callbacks log how the ad ended. Without a facade the show actions do nothing, while the hide and
// remove actions still write their log line. Update listens for the key that opens and closes the
// panel.
void AdsDevPanel::Log(std::string_view msg) {
    engine::Log::Info(std::string(kLogPrefix) + std::string(msg));
}

// The option index is cast straight to a placement, so the drop-down must list its options in the
// order of the enum. With no drop-down the index is 0.
CorvantaPlaceholders AdsDevPanel::placement() const {
    const int index = placementDropdown ? placementDropdown->value() : 0;
    return static_cast<CorvantaPlaceholders>(index);
}

void AdsDevPanel::ShowInterstitial() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    // The name is taken now and copied into the callback, because the drop-down may show another
    // placement by the time the ad closes.
    const std::string at = PlaceholderName(placement());
    const bool shown =
        facade->ShowInterestitial(placement(), [at] { Log("interstitial closed at " + at); });
    // The facade's return value is the only sign of a refusal here, so it is logged next to the
    // placement.
    Log(std::string("interstitial at ") + at + (shown ? " shown" : " refused"));
}

void AdsDevPanel::ShowRewardedVideo() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    const std::string at = PlaceholderName(placement());
    Log("rewarded video asked for at " + at);
    // Nothing is returned here, so the result shows up only through the two callbacks.
    facade->showRewardedVideoAds(
        placement(), [at] { Log("rewarded video completed at " + at); },
        [at] { Log("rewarded video failed at " + at); });
}

void AdsDevPanel::ShowRewardedInterstitial() {
    Corvanta* facade = Corvanta::Instance();
    if (!facade) return;
    const std::string at = PlaceholderName(placement());
    Log("rewarded interstitial asked for at " + at);
    facade->showRVInter(
        placement(), [at] { Log("rewarded interstitial completed at " + at); },
        [at] { Log("rewarded interstitial failed at " + at); });
}

void AdsDevPanel::ShowBanner() {
    if (Corvanta* facade = Corvanta::Instance()) {
        Log("banner asked for at " + PlaceholderName(placement()));
        facade->ShowBanner(placement(), sdk::AdmobAdSize::Banner(), sdk::AdmobAdPosition::Bottom,
                           sdk::MaxBannerPosition::BottomCenter);
    }
}

void AdsDevPanel::HideBanner() {
    if (Corvanta* facade = Corvanta::Instance()) facade->hideBanner();
    Log("banner hidden");
}

void AdsDevPanel::ShowBigBanner() {
    if (Corvanta* facade = Corvanta::Instance()) {
        Log("MREC asked for at " + PlaceholderName(placement()));
        facade->showBigBanner(placement(), sdk::AdmobAdPosition::Center,
                              sdk::MaxBannerPosition::Centered);
    }
}

void AdsDevPanel::HideBigBanner() {
    if (Corvanta* facade = Corvanta::Instance()) facade->hideBigBanner();
    Log("MREC hidden");
}

void AdsDevPanel::RemoveAds() {
    if (Corvanta* facade = Corvanta::Instance()) facade->removeAds();
    Log("ads removed");
}

void AdsDevPanel::Toggle() {
    // Flips the window's own active state; with no panel set, nothing happens.
    if (panel) panel->SetActive(!panel->activeSelf());
}

void AdsDevPanel::Update() {
    // Developer mode is tested first, so in a normal run the key is not even read.
    if (DevMode::enabled() && engine::Engine::Current().input().GetKeyDown(engine::Key::A))
        Toggle();
}
