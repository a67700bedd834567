/// @file NoInternetDialog.h
/// The blocking no-connection dialog the facade raises when an ad is asked
/// for offline with the check on (the game then runs at a tenth of its
/// speed). Quit ends the application; retry closes it once the network is
/// back and otherwise says so with a toast.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class NoInternetDialog : public engine::Component {
public:
    static constexpr std::string_view kQuitEvent = "AppQuitNoInternet";
    static constexpr std::string_view kRetryEvent = "RetryInternetCheck";
    static constexpr std::string_view kStillOffline = "There is No Network Connection.";
    static constexpr std::string_view kRetryToast =
        "Please Check Your Internet Connection Before Retrying.";

    engine::Ref<engine::GameObject> landscape;
    engine::Ref<engine::GameObject> portrait;

    void OnEnable() override;
    /// The quit button.
    void quite();
    /// The retry button.
    void retry();

private:
    engine::GameObject* Shown() const;
};
