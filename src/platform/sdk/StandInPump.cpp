/// @file StandInPump.cpp
#include "platform/sdk/StandInPump.h"

#include "platform/sdk/StandIn.h"

namespace sdk {

void StandInPump::Update() {
    StandIns::hub().Pump();
}

}  // namespace sdk
