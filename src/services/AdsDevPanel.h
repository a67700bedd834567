/// @file AdsDevPanel.h
/// The developer's ads panel (--dev, key A): a placement drop-down and a
/// button for every show and hide operation of the services facade, each
/// callback logging what it was told. It sits above the game and survives
/// scene loads; the scene data builds its widgets.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Dropdown.h"
#include "services/AdPlaceholders.h"

class AdsDevPanel : public engine::Component {
public:
    static constexpr std::string_view kLogPrefix = "Ads panel: ";

    engine::Ref<engine::Dropdown> placementDropdown;
    /// The panel's window; the key shows and hides it.
    engine::Ref<engine::GameObject> panel;

    CorvantaPlaceholders placement() const;
    void ShowInterstitial();
    void ShowRewardedVideo();
    void ShowRewardedInterstitial();
    void ShowBanner();
    void HideBanner();
    void ShowBigBanner();
    void HideBigBanner();
    void RemoveAds();
    void Toggle();

    void Update() override;

private:
    static void Log(std::string_view msg);
};
