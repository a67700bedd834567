/// @file SplashSceneController.h
/// The first screen: a logo, a percentage that counts to 100 while a bar
/// fills, and then the services layer and the remote values switched on.
/// The count is a timer; it waits for no service.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class SplashSceneController : public engine::Component {
public:
    static constexpr std::string_view kFullLabel = "100%";
    /// Real seconds after the scene starts that the logo shows.
    static constexpr double kLogoDelay = 1;
    /// Real seconds after "100%" that the services come on.
    static constexpr double kSwitchOnDelay = 1;

    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Image> loadingFillerBar;
    float durationInSeconds = 2;
    engine::Ref<engine::GameObject> LogoArea;
    engine::Ref<engine::GameObject> Corvanta;
    engine::Ref<engine::GameObject> FirebaseRemoteValues;
    std::string privacyPolicyLink;

    void Awake() override;
    void Start() override;
    /// Opens the privacy policy in the system browser.
    void PrivacyPolicyLinkButton();

    /// "{0}%" for a share of the count, rounded to the nearest whole
    /// percent with halves to even.
    static std::string PercentLabel(double share);

private:
    engine::Sequence Progress();
};
