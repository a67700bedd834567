/// @file FirebaseRemoteConfig.h
/// Stand-in for Firebase's dependency check and Remote Config: defaults,
/// fetch with a cache expiry, activation and typed values. The server is
/// the folder server/firebase/ (one file per key); stand-ins.json's
/// "firebase" member scripts each operation:
///
///     "firebase": {"dependencies": {...}, "setDefaults": {...},
///                  "fetch": {...}, "activate": {...}}
///
/// each an operation script (see OperationScript::FromJson). A failed
/// dependency check reports its "code" as the status (1 to 7).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/time/Clock.h"
#include "platform/sdk/StandIn.h"

namespace sdk {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
std::string_view ToString(DependencyStatus status);

/// Where a value read came from.
enum class ValueSource { Static, Default, Remote };

/// One Remote Config value: its text and where it came from. A key with
/// neither a remote nor a default value reads as the static default (empty
/// text, 0, false).
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    /// The text as a whole number; 0 when it is not one.
    long long LongValue() const;
    /// "true", "1", "yes", "on" (any case) are true; everything else false.
    bool BooleanValue() const;
    /// The text as a number; 0 when it is not one.
    double DoubleValue() const;
    const std::string& StringValue() const { return text; }
};

/// How a fetch ended.
enum class FetchStatus { Success, Failure, Cancelled };

/// Remote values by key, as text (how Remote Config holds them).
using RemoteValues = std::map<std::string, std::string, std::less<>>;

class FirebaseRemoteConfig {
public:
    static FirebaseRemoteConfig& Instance();

    /// Answers with the scripted status (Available unless scripted otherwise).
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    /// Registers the defaults; answers whether they were taken.
    void SetDefaultsAsync(RemoteValues defaults, std::function<void(bool)> done);
    /// Fetches every value from the server folder, unless a fetch younger
    /// than `cacheExpiration` (services clock) already did; the values are
    /// held until activated.
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchStatus)> done);
    /// Makes the fetched values the active ones; answers false when scripted
    /// to fail (the active values then stay as they were).
    void ActivateAsync(std::function<void(bool)> done);

    ConfigValue GetValue(std::string_view key) const;

    /// The operations' scripts; read from stand-ins.json on first use.
    OperationScript& dependencies();
    OperationScript& setDefaults();
    OperationScript& fetch();
    OperationScript& activate();

    /// Times the server folder was read (a cached fetch does not read it).
    int serverReads() const { return serverReads_; }
    void Reset();

private:
    void LoadScripts();

    bool scriptsLoaded_ = false;
    OperationScript dependencies_, setDefaults_, fetch_, activate_;
    RemoteValues defaults_;
    std::optional<RemoteValues> fetched_;
    RemoteValues active_;
    std::optional<engine::Clock::TimePoint> lastFetch_;
    int serverReads_ = 0;
};

}  // namespace sdk
