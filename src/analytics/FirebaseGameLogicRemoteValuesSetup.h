/// @file FirebaseGameLogicRemoteValuesSetup.h
/// The single remote values the game reads, at their starting values until a
/// fetch replaces them.
#pragma once

/// Shared values; the fetch that replaces them belongs to the services start-up.
class FirebaseGameLogicRemoteValuesSetup {
public:
    static inline int TimeSpanForAdBreak = 60;
    static inline bool EnableAdBreak = true;
    static inline int AdbreakStartLevel = 2;
    static inline int LevelAfterRemoveAdPanel = 3;
    static inline bool CanShowRemoveAdPanel = false;
};
