/// @file StandInPump.h
/// The component that lets the stand-ins answer: once a frame it runs the
/// hub's due answers on the game loop, and brings up the ad overlay. It lives on the services
/// object.
#pragma once

#include "platform/engine/core/Component.h"

namespace sdk {

class StandInPump : public engine::Component {
public:
    void Update() override;

private:
    bool overlayMade_ = false;
};

}  // namespace sdk
