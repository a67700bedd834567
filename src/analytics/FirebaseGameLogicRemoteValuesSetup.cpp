/// @file FirebaseGameLogicRemoteValuesSetup.cpp
#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"

#include <charconv>
#include <optional>
#include <string>

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Log.h"
#include "platform/sdk/AnalyticsStandIns.h"
#include "services/Corvanta.h"

namespace {

// Reads a whole int and nothing else: "12" and "-3" pass, while empty text, "12a", " 12" and
// "3000000000" (beyond a 32-bit int) give nullopt. The end check is what rejects "12a", since
// from_chars stops at the first non-digit and still reports success.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Accepts two spellings of each value, so "TRUE", "1" or empty text give nullopt and the caller
// keeps what it has.
std::optional<bool> TrueOrFalse(std::string_view text) {
    if (text == "True" || text == "true") return true;
    if (text == "False" || text == "false") return false;
    return std::nullopt;
}

void KeptLine(std::string_view key, std::string_view text) {
    engine::Log::Warning("ByteBrew remote " + std::string(key) + " \"" + std::string(text) +
                         "\" is not usable; the value in force stays");
}

// The value in force goes along as the default, written as plain digits so that WholeNumber can
// read it back. An answer of "5" replaces the value; "5 " is logged and changes nothing.
void ReadWhole(std::string_view key, engine::ProcessWide<int>& value) {
    const std::string text =
        sdk::ByteBrew::RetrieveRemoteConfigValue(key, std::to_string(value.get()));
    if (const std::optional<int> read = WholeNumber(text))
        value = *read;
    else
        KeptLine(key, text);
}

}  // namespace

// The registered functions are static and write only shared values, so they need no instance of
// this component when they are called. Without a facade nothing is registered.
void FirebaseGameLogicRemoteValuesSetup::Awake() {
    if (Corvanta* facade = Corvanta::Instance()) {
        facade->setFirebaseRemoteFuntionsForGameLogic(&setFirebaseRemoteDefaults,
                                                      &fetchRemoteValues);
        facade->setByteFuntionsForGameLogic(&byteBrewRemoteConfig);
    }
}

void FirebaseGameLogicRemoteValuesSetup::setFirebaseRemoteDefaults(sdk::RemoteValues& defaults) {
    engine::Log::Info("customRemote");
    defaults[std::string(kTimeSpanForAdBreak)] = "60";
    defaults[std::string(kEnableAdBreak)] = "false";
    engine::Log::Info("customRemote End");
}

void FirebaseGameLogicRemoteValuesSetup::fetchRemoteValues() {
    engine::Log::Info("fetchRemoteValues");
    const sdk::FirebaseRemoteConfig& config = sdk::FirebaseRemoteConfig::Instance();
    TimeSpanForAdBreak = static_cast<int>(config.GetValue(kTimeSpanForAdBreak).LongValue());
    EnableAdBreak = config.GetValue(kEnableAdBreak).BooleanValue();
}

void FirebaseGameLogicRemoteValuesSetup::byteBrewRemoteConfig() {
    ReadWhole(kAdbreakStartLevel, AdbreakStartLevel);
    ReadWhole(kLevelAfterRemoveAdPanel, LevelAfterRemoveAdPanel);
    // The current flag is spelled "True" or "False", which TrueOrFalse accepts, so a default that
    // comes straight back leaves the flag as it was.
    const std::string text = sdk::ByteBrew::RetrieveRemoteConfigValue(
        kCanShowRemoveAdPanel, CanShowRemoveAdPanel.get() ? "True" : "False");
    if (const std::optional<bool> read = TrueOrFalse(text))
        CanShowRemoveAdPanel = *read;
    else
        KeptLine(kCanShowRemoveAdPanel, text);
}
