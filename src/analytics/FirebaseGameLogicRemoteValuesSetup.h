/// @file FirebaseGameLogicRemoteValuesSetup.h
/// The single remote values the game reads, at their starting values until a
/// fetch replaces them.
#pragma once

#include "platform/engine/core/ProcessState.h"

/// Shared values; the fetch that replaces them belongs to the services start-up.
class FirebaseGameLogicRemoteValuesSetup {
public:
    static inline engine::ProcessWide<int> TimeSpanForAdBreak{60};
    static inline engine::ProcessWide<bool> EnableAdBreak{true};
    static inline engine::ProcessWide<int> AdbreakStartLevel{2};
    static inline engine::ProcessWide<int> LevelAfterRemoveAdPanel{3};
    static inline engine::ProcessWide<bool> CanShowRemoveAdPanel{false};
};
