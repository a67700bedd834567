/// @file TestAd.h
/// A network's full-screen test ad: "TEST AD — <network> <format> — <unit>"
/// over everything, with a close button (TestAdCloseButton) after 1 s. It
/// stands for the app leaving the foreground: focus is lost and the
/// application paused while it is up, and both come back when it closes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

namespace sdk {

inline constexpr std::string_view kTestAdName = "TestAd";
inline constexpr std::string_view kTestAdCloseButtonName = "TestAdCloseButton";
inline constexpr std::string_view kTestAdLabelName = "TestAdText";
/// Real seconds before the close button appears.
inline constexpr double kTestAdCloseAfter = 1;

class TestAd : public engine::Component {
public:
    /// Puts the ad up; `closed` runs on the game loop when the player
    /// closes it, before focus comes back.
    static TestAd* Present(std::string_view network, std::string_view format, std::string_view unit,
                           std::function<void()> closed);
    static bool Showing();

    void Update() override;
    bool UpdatesWhileApplicationPaused() const override { return true; }
    void Close();

private:
    std::function<void()> closed_;
    engine::Ref<engine::GameObject> closeButton_;
    double shownAt_ = 0;
    bool closing_ = false;
};

}  // namespace sdk
