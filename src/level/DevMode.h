/// @file DevMode.h
/// The developer switch: debug keys and panels exist only when it is on.
#pragma once

#include "platform/engine/core/ProcessState.h"

/// Off in every player's game. The app turns it on for `--dev`; a key that
/// wipes progress must never fire on a player's device.
class DevMode {
public:
    static bool enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }

private:
    static inline engine::ProcessWide<bool> enabled_{false};
};
