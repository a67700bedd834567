/// @file FirebaseRemoteConfig.cpp
#include "platform/sdk/FirebaseRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/sdk/ServerFolder.h"

namespace sdk {
namespace {

/// Stand-in latencies as a phone on a good connection sees them.
Attempt Answer(double latency, Delivery delivery) {
    Attempt a;
    a.latency = latency;
    a.delivery = delivery;
    return a;
}

// Registered during static initialization, so StandIns::Reset also clears this singleton; the
// constant only carries the side effect.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] { FirebaseRemoteConfig::Instance().Reset(); });
    return true;
}();

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, so each char passes through unsigned char
    // first.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The result is a view into the caller's text, so that text must outlive it. Text that is all
// whitespace becomes an empty view.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new enumerator has no name here.
    return "UnavailableOther";
}

// The number must fill the whole trimmed text: " 42 " gives 42, while "42x" and "3.5" stop early
// and give 0. A leading '+' is not accepted by from_chars, and a number too large for long long
// sets ec; both also give 0.
long long ConfigValue::LongValue() const {
    const std::string_view t = Trimmed(text);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size() ? value : 0;
}

bool ConfigValue::BooleanValue() const {
    const std::string t = Lower(Trimmed(text));
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

// from_chars ignores the locale, so "1.5" always uses a dot and "1,5" gives 0. It also accepts
// "inf" and "nan", which is why isfinite is checked.
double ConfigValue::DoubleValue() const {
    const std::string_view t = Trimmed(text);
    double value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(value) ? value : 0;
}

// The object keeps one address for the whole process. Queued answers capture this, so Reset
// assigns into the object instead of replacing it.
FirebaseRemoteConfig& FirebaseRemoteConfig::Instance() {
    static FirebaseRemoteConfig instance;
    return instance;
}

// Scripts load on first use because ServerFolder::Script needs the data folder. If that use comes
// before the folder is set, the built-in answers stay until Reset.
void FirebaseRemoteConfig::LoadScripts() {
    if (scriptsLoaded_) return;
    scriptsLoaded_ = true;
    const nlohmann::json& script = ServerFolder::Script("firebase");
    // A missing section is null, hence the is_object check. The fallback also fills members the
    // script leaves out: {"fetch": {"latency": 2}} changes the delay and keeps the worker
    // delivery.
    auto read = [&](const char* name, Attempt fallback) {
        if (script.is_object() && script.contains(name))
            return OperationScript::FromJson(script[name], std::string("firebase.") + name,
                                             fallback);
        return OperationScript(fallback);
    };
    dependencies_ = read("dependencies", Answer(0.05, Delivery::WorkerThread));
    setDefaults_ = read("setDefaults", Answer(0, Delivery::NextFrame));
    fetch_ = read("fetch", Answer(0.4, Delivery::WorkerThread));
    activate_ = read("activate", Answer(0, Delivery::WorkerThread));
}

// Loading before handing out the reference means changes made through it land on the loaded script
// and no later load overwrites them. The other three accessors do the same.
OperationScript& FirebaseRemoteConfig::dependencies() {
    LoadScripts();
    return dependencies_;
}
OperationScript& FirebaseRemoteConfig::setDefaults() {
    LoadScripts();
    return setDefaults_;
}
OperationScript& FirebaseRemoteConfig::fetch() {
    LoadScripts();
    return fetch_;
}
OperationScript& FirebaseRemoteConfig::activate() {
    LoadScripts();
    return activate_;
}

void FirebaseRemoteConfig::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> done) {
    // The attempt is taken at the call, not when the answer arrives, so attempts are numbered in
    // call order even when their latencies differ.
    const Attempt a = dependencies().Next();
    DependencyStatus status = DependencyStatus::Available;
    // The range check comes before the cast: code 5 becomes UnavailableUpdateRequired, while 0 or
    // 9 becomes UnavailableOther. A failed check therefore never reports Available.
    if (!a.outcome.ok)
        status = a.outcome.code >= 1 && a.outcome.code <= 7
                     ? static_cast<DependencyStatus>(a.outcome.code)
                     : DependencyStatus::UnavailableOther;
    StandIns::hub().Schedule(a, [done = std::move(done), status] {
        if (done) done(status);
    });
}

void FirebaseRemoteConfig::SetDefaultsAsync(RemoteValues defaults, std::function<void(bool)> done) {
    const Attempt a = setDefaults().Next();
    // The defaults change when the answer arrives, so GetValue sees the old ones until then. The
    // new set replaces the old one completely; keys are not merged.
    StandIns::hub().Schedule(a, [this, defaults = std::move(defaults), ok = a.outcome.ok,
                                 done = std::move(done)]() mutable {
        if (ok) defaults_ = std::move(defaults);
        if (done) done(ok);
    });
}

void FirebaseRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration,
                                      std::function<void(FetchStatus)> done) {
    const Attempt a = fetch().Next();
    // The clock and the folder are read when the answer runs, not when the fetch is called.
    StandIns::hub().Schedule(a, [this, a, cacheExpiration, done = std::move(done)] {
        FetchStatus status = FetchStatus::Failure;
        if (a.outcome.ok) {
            const engine::Clock::TimePoint now = engine::Clock::Now();
            // The comparison is strict: with an expiry of 3600 seconds, a fetch 3599 seconds after
            // the last read is cached and one at 3600 reads again. An expiry of 0 reads again even
            // at the same instant. A cached fetch still reports Success.
            const bool cached = lastFetch_ && now - *lastFetch_ < cacheExpiration;
            if (!cached) {
                RemoteValues values;
                for (auto& [key, text] : ServerFolder::ReadAll(RemoteService::Firebase))
                    values.emplace(key, std::move(text));
                // The whole set is replaced, so a key whose file was removed disappears at the
                // next activation.
                fetched_ = std::move(values);
                lastFetch_ = now;
                ++serverReads_;
            }
            status = FetchStatus::Success;
        } else if (a.outcome.code == static_cast<int>(FetchStatus::Cancelled)) {
            // FetchStatus counts from 0, so a failure scripted with code 2 is Cancelled; other
            // failure codes stay Failure.
            status = FetchStatus::Cancelled;
        }
        if (done) done(status);
    });
}

void FirebaseRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    const Attempt a = activate().Next();
    StandIns::hub().Schedule(a, [this, ok = a.outcome.ok, done = std::move(done)] {
        // Copying keeps the fetched set for a later activation. With nothing fetched yet the
        // active values stay as they are, and the answer is still true.
        if (ok && fetched_) active_ = *fetched_;
        if (done) done(ok);
    });
}

ConfigValue FirebaseRemoteConfig::GetValue(std::string_view key) const {
    // An active remote value wins even when its text is empty; the default is used only when the
    // key is absent.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::Default};
    return {};
}

// Clearing the loaded flag makes the next use read the scripts again. Queued answers are not
// dropped here; StandIns::Reset clears the hub before it calls this.
void FirebaseRemoteConfig::Reset() {
    *this = FirebaseRemoteConfig{};
}

}  // namespace sdk
