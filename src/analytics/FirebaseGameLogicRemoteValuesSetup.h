/// @file FirebaseGameLogicRemoteValuesSetup.h
/// The single remote values the game reads: two from Firebase Remote Config
/// (with their registered defaults) and three ByteBrew keys. The component,
/// on the remote-values object, registers its reads with the facade when it
/// is created; the values are shared and keep their starting values until a
/// fetch or a ByteBrew delivery replaces them.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/sdk/FirebaseRemoteConfig.h"

class FirebaseGameLogicRemoteValuesSetup : public engine::Component {
public:
    static inline engine::ProcessWide<int> TimeSpanForAdBreak{60};
    static inline engine::ProcessWide<bool> EnableAdBreak{true};
    static inline engine::ProcessWide<int> AdbreakStartLevel{2};
    static inline engine::ProcessWide<int> LevelAfterRemoveAdPanel{3};
    static inline engine::ProcessWide<bool> CanShowRemoveAdPanel{false};

    static constexpr std::string_view kTimeSpanForAdBreak = "TimeSpanForAdBreak";
    static constexpr std::string_view kEnableAdBreak = "EnableAdBreak";
    static constexpr std::string_view kAdbreakStartLevel = "AdbreakStartLevel";
    static constexpr std::string_view kLevelAfterRemoveAdPanel = "LevelAfterRemoveAdPanel";
    static constexpr std::string_view kCanShowRemoveAdPanel = "CanShowRemoveAdPanel";

    /// Registers the Firebase and ByteBrew reads with the facade.
    void Awake() override;

    /// Adds this game's Remote Config defaults.
    static void setFirebaseRemoteDefaults(sdk::RemoteValues& defaults);
    /// Reads the two Firebase values after a completed fetch.
    static void fetchRemoteValues();
    /// Reads the three ByteBrew keys once ByteBrew's configuration has arrived.
    static void byteBrewRemoteConfig();
};
