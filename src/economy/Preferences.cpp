/// @file Preferences.cpp
/// The current level, its flush-on-write saves and the first-run seeding.
#include "economy/Preferences.h"

#include <optional>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

void LogUnreadable(std::string_view key, std::string_view type, const std::string& fallback) {
    engine::Log::Warning(std::string(Preferences::kUnreadablePrefix) + "\"" + std::string(key) +
                         "\" holds no " + std::string(type) + " value; using " + fallback);
}

// A function-local static exists from its first use, whatever order the files' globals are
// initialised in. A reset destroys the instance, so a reference taken from Instance() must not be
// used after one.
std::optional<Preferences>& InstanceSlot() {
    static std::optional<Preferences> instance;
    return instance;
}

// A fresh run loads the level again from whatever store it installs.
[[maybe_unused]] const bool kRegistered =
    engine::ProcessState::Register("Preferences", [] { InstanceSlot().reset(); });

}  // namespace

Preferences& Preferences::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        slot.emplace(Token{});
        slot->Load();
    }
    return *slot;
}

// A level that had to be clamped is corrected only in memory here; the store keeps the old number
// until the next Save.
void Preferences::Load() {
    // Whatever scene touches saved progress first, the cross-scene defaults
    // are in the store before anything reads them.
    SeedFirstRunDefaults();
    _coins = Get(kCoins);
    _clevel = ClampLevel(Get(kCurrentLevel));
}

// Takes a long long so the range is tested before narrowing, which makes the cast lossless. -3
// becomes 0 and 2000000 becomes 1000000; moving on from the top level gives 1000001, which comes
// back to 1000000 with a log line.
int Preferences::ClampLevel(long long level) {
    if (level >= kLowestLevel && level <= kHighestLevel) return static_cast<int>(level);
    const int playable = level < kLowestLevel ? kLowestLevel : kHighestLevel;
    engine::Log::Warning(std::string(kUnreadablePrefix) + "level " + std::to_string(level) +
                         " is outside " + std::to_string(kLowestLevel) + " to " +
                         std::to_string(kHighestLevel) + "; playing level " +
                         std::to_string(playable));
    return playable;
}

// Both keys are written whichever one changed, and the flush comes last so that it covers both.
void Preferences::Save() {
    Set(kCoins, _coins);
    Set(kCurrentLevel, _clevel);
    PlayerPrefs::Save();
}

void Preferences::CurrentLevel(int value) {
    _clevel = ClampLevel(value);
    Save();
}

void Preferences::Coins(int value) {
    _coins = value;
    Save();
}

int Preferences::Get(const IntPrefKey& key) {
    // The store answers the caller's default for a key of another type, so
    // two reads with different defaults tell a mismatch from a stored value.
    const int value = PlayerPrefs::GetInt(key.name, key.defaultValue);
    // The second read happens only when the first gave the default and the key exists. For a
    // default of 0, a stored 0 answers 0 both times, while a value of another type answers 0 and
    // then 1 and is logged. A missing key is not logged.
    if (value == key.defaultValue && PlayerPrefs::HasKey(key.name) &&
        PlayerPrefs::GetInt(key.name, key.defaultValue + 1) != value)
        LogUnreadable(key.name, "int", std::to_string(key.defaultValue));
    return value;
}

float Preferences::Get(const FloatPrefKey& key) {
    const float value = PlayerPrefs::GetFloat(key.name, key.defaultValue);
    // The two defaults must differ for this to work. Adding 1 is enough for small defaults, but a
    // float of 16777216 would absorb it and every stored value equal to it would look fine.
    if (value == key.defaultValue && PlayerPrefs::HasKey(key.name) &&
        PlayerPrefs::GetFloat(key.name, key.defaultValue + 1.f) != value)
        LogUnreadable(key.name, "float", std::to_string(key.defaultValue));
    return value;
}

std::string Preferences::Get(const StringPrefKey& key) {
    std::string value = PlayerPrefs::GetString(key.name, key.defaultValue);
    if (value == key.defaultValue && PlayerPrefs::HasKey(key.name) &&
        PlayerPrefs::GetString(key.name, std::string(key.defaultValue) + "?") != value)
        LogUnreadable(key.name, "string", "\"" + std::string(key.defaultValue) + "\"");
    return value;
}

// The key's default should itself be 0 or 1, or a missing key would be logged as a bad switch. A
// stored 7 under a default of 1 reads as 1, and the 7 stays in the store until something sets the
// key.
int Preferences::GetFlag(const IntPrefKey& key) {
    const int value = Get(key);
    if (value == 0 || value == 1) return value;
    engine::Log::Warning(std::string(kUnreadablePrefix) + "\"" + std::string(key.name) +
                         "\" holds " + std::to_string(value) + ", not 0 or 1; using " +
                         std::to_string(key.defaultValue));
    return key.defaultValue;
}
// The Set overloads do not flush; Save and SeedFirstRunDefaults call PlayerPrefs::Save once after
// their writes.
void Preferences::Set(const IntPrefKey& key, int value) {
    PlayerPrefs::SetInt(key.name, value);
}
void Preferences::Set(const FloatPrefKey& key, float value) {
    PlayerPrefs::SetFloat(key.name, value);
}
void Preferences::Set(const StringPrefKey& key, std::string_view value) {
    PlayerPrefs::SetString(key.name, value);
}

std::string Preferences::IslandUnlockedKey(int islandId) {
    return "IslandUnlocked" + std::to_string(islandId);
}

std::string Preferences::IslandObjectGettingUnlockedKey(int islandId) {
    return "IslandObjectGettingUnlocked" + std::to_string(islandId);
}

// The "obj" between the numbers keeps keys apart: island 1 object 12 gives Island1obj12, island 11
// object 2 gives Island11obj2.
std::string Preferences::IslandObjProgressKey(int island, int n) {
    return "Island" + std::to_string(island) + "obj" + std::to_string(n);
}

std::string Preferences::IslandObjUnlockedKey(int island, int n) {
    return "IslandObjUnlocked" + std::to_string(island) + "Obj" + std::to_string(n);
}

std::string Preferences::PurchaseTransactionKey(std::string_view transactionId) {
    return "IAPTransaction" + std::string(transactionId);
}

// Each key is tested on its own, so a save that has Cash but no Hammer gains only the Hammer. A
// count spent down to 0 is still present and is not refilled.
bool Preferences::SeedFirstRunDefaults() {
    bool wrote = false;
    for (const IntPrefKey* key : {&kCash, &kHammer, &kSwipe, &kReset}) {
        if (!PlayerPrefs::HasKey(key->name)) {
            Set(*key, key->defaultValue);
            wrote = true;
        }
    }
    if (wrote) PlayerPrefs::Save();
    return wrote;
}
