/// @file ATTDialog.h
/// The explainers shown before the platform's tracking-authorisation
/// request on Apple devices. The desktop counts as the Android path, so no
/// scene of the desktop game holds them; a port that asks for tracking
/// places one and forwards the platform's answer.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class ATTDialog : public engine::Component {
public:
    static constexpr std::string_view kShowing = "Showing ATT Dialog.";

    engine::Ref<engine::GameObject> portrait;
    engine::Ref<engine::GameObject> landscape;

    void Start() override;
    /// The explainer's OK: the platform's own request follows.
    void OKClicked();
    /// The platform's answer; the facade starts Firebase unless it defers.
    void AuthorizationTrackingReceived(int status);
};

class CustomATT : public engine::Component {
public:
    engine::Ref<engine::GameObject> portait;
    engine::Ref<engine::GameObject> landscape;

    void Start() override;
};
