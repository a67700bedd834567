/// @file InternetManager.h
/// The game's own connectivity notice: a panel that appears, with the
/// "WifiError" alert, when the network goes away and disappears when it is
/// back. One per process; it survives scene loads and a later copy removes
/// its own object.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"

class InternetManager : public engine::Component {
public:
    static inline engine::SingleInstance<InternetManager> Instance;
    static constexpr std::string_view kNoInternetLog = "No internet connection.";
    static constexpr std::string_view kWifiError = "WifiError";

    engine::Ref<engine::GameObject> noInternetPanel;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
