/// @file AdNetwork.cpp
#include "platform/sdk/AdNetwork.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/engine/core/Log.h"
#include "platform/sdk/ServerFolder.h"
#include "platform/sdk/TestAd.h"

namespace sdk {
namespace {

/// MAX's format label of an app-open ad.
constexpr std::string_view kMaxAppOpenFormat = "APPOPEN";

// Sets only latency and delivery; everything else in the attempt, its outcome included, keeps the
// defaults of `Attempt`.
Attempt Answer(double latency, Delivery delivery) {
    Attempt a;
    a.latency = latency;
    a.delivery = delivery;
    return a;
}

// The bool exists only for its initializer, which registers the reset hook during static
// initialisation.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] {
        AdNetwork::Of(AdNetworkKind::AdMob).Reset();
        AdNetwork::Of(AdNetworkKind::Max).Reset();
    });
    return true;
}();

}  // namespace

std::string_view NetworkName(AdNetworkKind kind) {
    return kind == AdNetworkKind::AdMob ? "AdMob" : "MAX";
}

// Both instances are function-local statics, built on first use and never replaced, so the
// references handed out and the `this` held by scheduled callbacks stay valid across Reset().
AdNetwork& AdNetwork::Of(AdNetworkKind kind) {
    static AdNetwork admob(AdNetworkKind::AdMob);
    static AdNetwork max(AdNetworkKind::Max);
    return kind == AdNetworkKind::AdMob ? admob : max;
}

// Each operation calls this first, so the scripts are read on first use and then kept until
// Reset() clears the flag.
void AdNetwork::LoadScripts() {
    if (scriptsLoaded_) return;
    scriptsLoaded_ = true;
    const std::string section = kind_ == AdNetworkKind::AdMob ? "admob" : "max";
    const nlohmann::json& script = ServerFolder::Script(section);
    auto read = [&](const char* name, Attempt fallback) {
        if (script.is_object() && script.contains(name))
            return OperationScript::FromJson(script[name], section + "." + name, fallback);
        return OperationScript(fallback);
    };
    // As a phone on a good connection sees them.
    initialize_ = read("initialize", Answer(0.3, Delivery::WorkerThread));
    load_ = read("appOpenLoad", Answer(1.0, Delivery::WorkerThread));
    show_ = read("appOpenShow", Answer(0, Delivery::Inline));
    // A value that is not a number is logged and leaves `revenue_` as it was, 0.004 by default.
    if (script.is_object() && script.contains("revenue")) {
        if (script["revenue"].is_number())
            revenue_ = script["revenue"].get<double>();
        else
            engine::Log::Warning("Stand-ins: " + section + ".revenue is not a number");
    }
}

// The privacy settings and the call count change at once; `initialized_` changes only when the
// scheduled answer arrives.
void AdNetwork::Initialize(AdNetworkPrivacy privacy, std::function<void(const Outcome&)> done) {
    LoadScripts();
    ++initializeCalls_;
    privacy_ = std::move(privacy);
    const Attempt attempt = initialize_.Next();
    StandIns::hub().Schedule(attempt, [this, attempt, done = std::move(done)] {
        // A later failed attempt does not clear an earlier success.
        if (attempt.outcome.ok) initialized_ = true;
        if (done) done(attempt.outcome);
    });
}

void AdNetwork::LoadAppOpen(const std::string& unit, std::function<void(const Outcome&)> done) {
    LoadScripts();
    ++appOpenLoads_;
    // Asked for before the SDK is ready, a load waits for it (as the SDKs do).
    const Attempt attempt = load_.Next(unit);
    StandIns::hub().Schedule(attempt, [this, unit, attempt, done = std::move(done)] {
        // A failed load leaves the entry alone, so an ad already loaded for this unit stays ready.
        if (attempt.outcome.ok) ready_[unit] = true;
        if (done) done(attempt.outcome);
    });
}

bool AdNetwork::IsAppOpenReady(std::string_view unit) const {
    auto it = ready_.find(unit);
    return it != ready_.end() && it->second;
}

void AdNetwork::ShowAppOpen(const std::string& unit, FullScreenAdEvents events) {
    LoadScripts();
    ++appOpenShows_;
    const Attempt attempt = show_.Next(unit);
    // Readiness has to be read before the next line clears it; the callback uses this captured
    // value. A show scripted to fail uses up the loaded ad too.
    const bool ready = IsAppOpenReady(unit);
    ready_[unit] = false;  // an ad is shown once
    StandIns::hub().Schedule(attempt, [this, unit, attempt, ready, events = std::move(events)] {
        // A missing ad takes precedence over the scripted outcome, which show_.Next() has already
        // consumed by then.
        if (!ready || !attempt.outcome.ok) {
            if (events.failedToPresent)
                events.failedToPresent(ready ? attempt.outcome
                                             : Outcome::Failure(1, "The ad is not ready"));
            return;
        }
        if (events.opened) events.opened();
        // Copied so that the ad's callback needs no access to this object, and a Reset() while the
        // ad is up cannot alter what it reports.
        const double revenue = revenue_;
        const AdNetworkKind kind = kind_;
        TestAd::Present(NetworkName(kind_), "app-open", unit, [events, unit, kind, revenue] {
            // AdMob's value is in whole micros: 0.004 becomes 4000, rounded because the product
            // may not be exact in binary. Payment is reported before `closed`.
            if (kind == AdNetworkKind::AdMob && events.admobPaid)
                events.admobPaid(AdValue{std::llround(revenue * 1'000'000), "USD"});
            if (kind == AdNetworkKind::Max && events.maxPaid)
                events.maxPaid(
                    MaxAdInfo{"AppLovin", unit, std::string(kMaxAppOpenFormat), revenue});
            if (events.closed) events.closed();
        });
    });
}

// Assigning a new object restores every default, including `scriptsLoaded_`, so the next operation
// reads its scripts afresh.
void AdNetwork::Reset() {
    const AdNetworkKind kind = kind_;
    *this = AdNetwork(kind);
}

}  // namespace sdk
