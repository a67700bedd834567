/// @file AnalyticsStandIns.cpp
#include "platform/sdk/AnalyticsStandIns.h"

#include <charconv>
#include <cstdio>

#include "platform/engine/core/Log.h"
#include "platform/sdk/ServerFolder.h"

namespace sdk {
namespace {

// These names are written as the `service` of each log line. The ByteBrew and AppsFlyer ones also
// select the script section in ServerFolder, so changing one affects both uses.
constexpr std::string_view kFirebase = "firebase";
constexpr std::string_view kByteBrew = "bytebrew";
constexpr std::string_view kAppsFlyer = "appsflyer";

// Sets just the timing and the way of delivery; the outcome keeps Attempt's default.
Attempt Answer(double latency, Delivery delivery) {
    Attempt a;
    a.latency = latency;
    a.delivery = delivery;
    return a;
}

// Looks for `name` in the section's script and uses `fallback` alone when the section is not an
// object or lacks the entry. The contains test is required: reading a missing key from a const
// JSON object is undefined. The joined label, such as "bytebrew.initialize", identifies the script
// to the parser.
OperationScript ReadScript(std::string_view section, const char* name, Attempt fallback) {
    const nlohmann::json& script = ServerFolder::Script(section);
    if (script.is_object() && script.contains(name))
        return OperationScript::FromJson(script[name], std::string(section) + "." + name, fallback);
    return OperationScript(fallback);
}

// A default-constructed state has scriptsLoaded false, so assigning one clears the values and also
// makes the next access read the scripts again. The other service states below work the same way.
// The transparent comparator lets `remote` be searched with a string_view, without building a
// string.
struct ByteBrewState {
    bool scriptsLoaded = false;
    OperationScript initialize{Attempt{}}, remoteConfig{Attempt{}};
    bool initializing = false;
    bool initialized = false;
    int requests = 0;
    bool remoteSet = false;
    std::map<std::string, std::string, std::less<>> remote;
};

// `state` is the part that callers can read through AppsFlyer::state(); the scripts and listeners
// beside it stay internal.
struct AppsFlyerState {
    bool scriptsLoaded = false;
    OperationScript conversion{Attempt{}}, response{Attempt{}};
    AppsFlyer::State state;
    AppsFlyer::ConversionListener listener;
    std::function<void(int)> responseListener;
};

struct MessagingState {
    bool scriptLoaded = false;
    OperationScript token{Attempt{}};
};

struct NotificationState {
    bool scriptLoaded = false;
    OperationScript permission{Attempt{}};
    // Empty until the first answer arrives, which tells "not answered yet" apart from "refused".
    std::optional<bool> granted;
    int requests = 0;
    std::vector<LocalNotifications::Channel> channels;
    std::vector<LocalNotifications::Notification> scheduled;
};

// Scripts are read on first access rather than at program start. As every ByteBrew method comes
// through here, none of them can see the placeholder scripts from the struct.
ByteBrewState& byteBrew() {
    static ByteBrewState s;
    if (!s.scriptsLoaded) {
        s.scriptsLoaded = true;
        // The library is up as soon as it is asked, unless scripted to take a while.
        s.initialize = ReadScript(kByteBrew, "initialize", Answer(0, Delivery::Inline));
        s.remoteConfig = ReadScript(kByteBrew, "remoteConfig", Answer(0.3, Delivery::WorkerThread));
    }
    return s;
}

AppsFlyerState& appsFlyer() {
    static AppsFlyerState s;
    if (!s.scriptsLoaded) {
        s.scriptsLoaded = true;
        s.conversion = ReadScript(kAppsFlyer, "conversion", Answer(0.5, Delivery::WorkerThread));
        s.response = ReadScript(kAppsFlyer, "response", Answer(0.3, Delivery::WorkerThread));
    }
    return s;
}

MessagingState& messaging() {
    static MessagingState s;
    if (!s.scriptLoaded) {
        s.scriptLoaded = true;
        s.token = ReadScript("messaging", "token", Answer(0.4, Delivery::WorkerThread));
    }
    return s;
}

NotificationState& notifications() {
    static NotificationState s;
    if (!s.scriptLoaded) {
        s.scriptLoaded = true;
        // Without a script, the permission answer uses a latency of 0 and next-frame delivery,
        // unlike the timed worker-thread answers of the network services above.
        s.permission = ReadScript("notifications", "permission", Answer(0, Delivery::NextFrame));
    }
    return s;
}

// Each service is replaced by a fresh state, listeners and request counts included. The accessor
// on the left may load the scripts once more, but the assignment then clears the loaded flag, so
// the next use reads them anew.
const bool g_resetWithStandIns = [] {
    StandIns::OnReset([] {
        byteBrew() = ByteBrewState{};
        appsFlyer() = AppsFlyerState{};
        messaging() = MessagingState{};
        notifications() = NotificationState{};
    });
    return true;
}();

AnalyticsParams Texts(const ByteBrew::TextParams& params) {
    AnalyticsParams out;
    out.reserve(params.size());
    for (const auto& [name, value] : params) out.push_back({name, value});
    return out;
}

/// A float in its shortest exact form ("1.99"), as ByteBrew's text parameters carry it.
std::string FloatText(float value) {
    // The float overload matters: 1.99f gives "1.99", while widening it to double first would give
    // "1.9900000095367432".
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

/// The token's fingerprint: enough to tell two apart, never the token itself.
std::string Fingerprint(std::string_view token) {
    // Mixes in one byte at a time with an exclusive or and a multiplication that wraps at 64 bits,
    // so the order of the bytes counts. The result has 16 hex digits, padded with zeros, and fits
    // the buffer with its terminator.
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : token) h = (h ^ c) * 1099511628211ull;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx", h);
    return buffer;
}

}  // namespace

// Firebase Analytics ------------------------------------------------------------------------

void FirebaseAnalytics::LogEvent(std::string_view name, AnalyticsParams params) {
    // Parameters pass through with their types, so integers and doubles stay numbers in the log;
    // ByteBrew's custom events below carry text only.
    AnalyticsLog::Write(kFirebase, "event", name, std::move(params));
}

// ByteBrew ----------------------------------------------------------------------------------

std::string_view ToString(ByteBrew::ProgressionType type) {
    switch (type) {
        case ByteBrew::ProgressionType::Started:
            return "Started";
        case ByteBrew::ProgressionType::Completed:
            return "Completed";
        case ByteBrew::ProgressionType::FailedTime:
            return "FailedTime";
        case ByteBrew::ProgressionType::FailedSpace:
            return "FailedSpace";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "Started";
}

std::string_view ToString(ByteBrew::AdType type) {
    switch (type) {
        case ByteBrew::AdType::Interstitial:
            return "Interstitial";
        case ByteBrew::AdType::Reward:
            return "Reward";
        case ByteBrew::AdType::Banner:
            return "Banner";
    }
    return "Interstitial";
}

// Every call is counted, but an answer is scheduled only when the library is neither up nor
// starting. With a failing script `initializing` stays true, so later calls raise the count and do
// not ask the script again until a reset.
void ByteBrew::InitializeByteBrew() {
    ByteBrewState& s = byteBrew();
    ++s.requests;
    if (s.initialized || s.initializing) return;
    s.initializing = true;
    const Attempt a = s.initialize.Next();
    if (!a.outcome.ok) return;  // scripted never to finish
    // Both flags change when the answer is delivered, so IsByteBrewInitialized stays false until
    // then.
    StandIns::hub().Schedule(a, [] {
        byteBrew().initialized = true;
        byteBrew().initializing = false;
    });
}

bool ByteBrew::IsByteBrewInitialized() {
    return byteBrew().initialized;
}

void ByteBrew::NewCustomEvent(std::string_view name, const TextParams& params) {
    AnalyticsLog::Write(kByteBrew, "custom", name, Texts(params));
}

void ByteBrew::NewProgressionEvent(ProgressionType type, std::string_view environment,
                                   std::string_view stage) {
    // The progression type becomes the name of the line; environment and stage follow as
    // parameters.
    AnalyticsLog::Write(kByteBrew, "progression", ToString(type),
                        {{"environment", std::string(environment)}, {"stage", std::string(stage)}});
}

void ByteBrew::NewTrackedAdEvent(AdType type, std::string_view location) {
    AnalyticsLog::Write(kByteBrew, "ad", ToString(type), {{"location", std::string(location)}});
}

void ByteBrew::TrackGoogleInAppPurchaseEvent(std::string_view store, std::string_view currency,
                                             float amount, std::string_view itemId,
                                             std::string_view category) {
    // The item id is used twice, as the line's name and as the "itemID" parameter. The amount is
    // sent as text, not as a number.
    AnalyticsLog::Write(kByteBrew, "purchase", itemId,
                        {{"store", std::string(store)},
                         {"currency", std::string(currency)},
                         {"amount", FloatText(amount)},
                         {"itemID", std::string(itemId)},
                         {"category", std::string(category)}});
}

// Takes the next scripted attempt now but reads the server folder only when the answer is
// delivered, so files changed in between are picked up. `loaded` runs after a failure too, so it
// signals that the request ended, not that values arrived.
void ByteBrew::RemoteConfigsUpdated(std::function<void()> loaded) {
    const Attempt a = byteBrew().remoteConfig.Next();
    StandIns::hub().Schedule(a, [ok = a.outcome.ok, loaded = std::move(loaded)] {
        ByteBrewState& s = byteBrew();
        if (ok) {
            // A successful answer replaces the whole table, so keys gone from the server vanish
            // here too. A failed one keeps the earlier values, and remoteSet stays true if it was
            // set before.
            s.remote.clear();
            for (auto& [key, text] : ServerFolder::ReadAll(RemoteService::ByteBrew))
                s.remote.emplace(key, std::move(text));
            s.remoteSet = true;
        }
        if (loaded) loaded();
    });
}

bool ByteBrew::HasRemoteConfigsBeenSet() {
    return byteBrew().remoteSet;
}

std::string ByteBrew::RetrieveRemoteConfigValue(std::string_view key, std::string_view fallback) {
    const ByteBrewState& s = byteBrew();
    // The fallback is for missing keys only; a key stored with an empty value returns that empty
    // value.
    if (auto it = s.remote.find(key); it != s.remote.end()) return it->second;
    return std::string(fallback);
}

// Hands out the live script, so a changed answer applies from the next InitializeByteBrew that
// takes an attempt. A reset discards such changes.
OperationScript& ByteBrew::initializeScript() {
    return byteBrew().initialize;
}
OperationScript& ByteBrew::remoteConfigScript() {
    return byteBrew().remoteConfig;
}
int ByteBrew::initializeRequests() {
    return byteBrew().requests;
}

// AppsFlyer ---------------------------------------------------------------------------------

void AppsFlyer::SetIsDebug(bool on) {
    // The debug, data-collection and consent setters only store their values. StartSDK copies them
    // into its log line, so they must be called before it to appear there.
    appsFlyer().state.debug = on;
}
void AppsFlyer::EnableTCFDataCollection(bool on) {
    appsFlyer().state.tcfDataCollection = on;
}
void AppsFlyer::SetConsentData(ConsentData consent) {
    appsFlyer().state.consent = consent;
}

void AppsFlyer::InitSDK(std::string_view devKey, std::string_view appId,
                        ConversionListener listener) {
    AppsFlyerState& s = appsFlyer();
    // The key only identifies the app to the service; it is never written.
    (void)devKey;
    // Nothing is sent yet: this fills the state that StartSDK requires. A second call replaces the
    // app id and the listener.
    s.state.appId = std::string(appId);
    s.state.initialised = true;
    s.listener = std::move(listener);
}

void AppsFlyer::StartSDK() {
    AppsFlyerState& s = appsFlyer();
    // Starting before InitSDK does nothing and can be tried again later; starting twice does
    // nothing the second time, so one "start" line is written.
    if (!s.state.initialised || s.state.started) return;
    s.state.started = true;
    AnalyticsParams params{{"app_id", s.state.appId},
                           {"debug", std::string(s.state.debug ? "true" : "false")},
                           {"tcf", std::string(s.state.tcfDataCollection ? "on" : "off")}};
    // The consent parameters are present only if consent was set, which keeps "never set" distinct
    // from "refused" in the log.
    if (s.state.consent) {
        params.push_back(
            {"gdpr", std::string(s.state.consent->isUserSubjectToGDPR ? "true" : "false")});
        params.push_back({"consent_data_usage",
                          std::string(s.state.consent->hasConsentForDataUsage ? "true" : "false")});
        params.push_back(
            {"consent_ads_personalization",
             std::string(s.state.consent->hasConsentForAdsPersonalization ? "true" : "false")});
    }
    AnalyticsLog::Write(kAppsFlyer, "start", "start", std::move(params));
    const Attempt conversion = s.conversion.Next();
    // The outcome is copied into the callback because the attempt is a local. The listener is
    // looked up at delivery, so the one from the latest InitSDK gets the answer.
    StandIns::hub().Schedule(conversion, [ok = conversion.outcome.ok,
                                          message = conversion.outcome.message] {
        const ConversionListener& l = appsFlyer().listener;
        if (ok) {
            if (l.onConversionDataSuccess)
                l.onConversionDataSuccess("{\"af_status\":\"Organic\",\"is_first_launch\":true}");
        } else if (l.onConversionDataFail) {
            l.onConversionDataFail(message.empty() ? "conversion data unavailable" : message);
        }
    });
    const Attempt response = s.response.Next();
    // A successful response reports 200 and a failed one its scripted code. The listener is looked
    // up at delivery, so OnRequestResponse may still be called between StartSDK and the response.
    StandIns::hub().Schedule(response, [code = response.outcome.ok ? 200 : response.outcome.code] {
        if (appsFlyer().responseListener) appsFlyer().responseListener(code);
    });
}

void AppsFlyer::OnRequestResponse(std::function<void(int)> listener) {
    appsFlyer().responseListener = std::move(listener);
}

void AppsFlyer::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    AnalyticsParams params;
    // The values come from a map, so they are logged sorted by key and without duplicates,
    // whatever order the caller inserted them in.
    for (const auto& [key, value] : values) params.push_back({key, value});
    AnalyticsLog::Write(kAppsFlyer, "event", name, std::move(params));
}

void AppsFlyer::StartAdRevenue(bool debug) {
    appsFlyer().state.adRevenueStarted = true;
    appsFlyer().state.adRevenueDebug = debug;
}

void AppsFlyer::LogAdRevenue(std::string_view monetizationNetwork,
                             std::string_view mediationNetwork, double revenue,
                             std::string_view currency,
                             const std::vector<std::pair<std::string, std::string>>& extra) {
    // The monetization network is the name of the line, and the mediation network is a parameter.
    // Revenue stays a double, so 0.0025 is written as a JSON number. The extra pairs follow in the
    // caller's order, duplicates included.
    AnalyticsParams params{{"mediation_network", std::string(mediationNetwork)},
                           {"revenue", revenue},
                           {"currency", std::string(currency)}};
    for (const auto& [key, value] : extra) params.push_back({key, value});
    AnalyticsLog::Write(kAppsFlyer, "adrevenue", monetizationNetwork, std::move(params));
}

// The unnamed first argument is ignored; the call only records the three switches.
void AppsFlyer::InitPurchaseConnector(std::string_view, bool sandbox, bool autoLogSubs,
                                      bool autoLogInApps) {
    State& s = appsFlyer().state;
    s.connectorSandbox = sandbox;
    s.autoLogSubscriptions = autoLogSubs;
    s.autoLogInApps = autoLogInApps;
}
void AppsFlyer::BuildPurchaseConnector() {
    appsFlyer().state.connectorBuilt = true;
}
void AppsFlyer::StartObservingTransactions() {
    // Without an earlier BuildPurchaseConnector the call is ignored, and it is not remembered for
    // when the connector is built.
    if (appsFlyer().state.connectorBuilt) appsFlyer().state.observing = true;
}
void AppsFlyer::StopObservingTransactions() {
    appsFlyer().state.observing = false;
}

void AppsFlyer::UpdateServerUninstallToken(std::string_view token) {
    // The full token stays in memory, where state() exposes it.
    appsFlyer().state.uninstallToken = std::string(token);
    // The token addresses this device; the log keeps only its fingerprint.
    AnalyticsLog::Write(kAppsFlyer, "uninstall_token", "uninstall_token",
                        {{"token_fingerprint", Fingerprint(token)}});
}

const AppsFlyer::State& AppsFlyer::state() {
    return appsFlyer().state;
}
OperationScript& AppsFlyer::conversionScript() {
    return appsFlyer().conversion;
}
OperationScript& AppsFlyer::responseScript() {
    return appsFlyer().response;
}

// Firebase Messaging ------------------------------------------------------------------------

void FirebaseMessaging::OnTokenReceived(std::function<void(std::string)> listener) {
    const Attempt a = messaging().token.Next();
    // A failing attempt returns before the random draw, so it takes no number from the shared
    // generator and the listener is not called.
    if (!a.outcome.ok) return;
    char token[40];
    // The token is drawn at the call, not at delivery, and each successful call makes a new one.
    // "tc-" and 16 hex digits take 19 characters. The callback gets its own string, since the
    // buffer ends with this function.
    std::snprintf(token, sizeof token, "tc-%016llx",
                  static_cast<unsigned long long>(StandIns::random().NextU64()));
    StandIns::hub().Schedule(a, [listener = std::move(listener), text = std::string(token)] {
        if (listener) listener(text);
    });
}

OperationScript& FirebaseMessaging::tokenScript() {
    return messaging().token;
}

// Local notifications -----------------------------------------------------------------------

void LocalNotifications::RequestPermission(std::string_view permission) {
    NotificationState& s = notifications();
    ++s.requests;
    const Attempt a = s.permission.Next();
    // The earlier answer remains in `granted` until this one arrives and overwrites it. The
    // permission's name is copied because the caller's text may be gone by then.
    StandIns::hub().Schedule(a, [ok = a.outcome.ok, name = std::string(permission)] {
        notifications().granted = ok;
        engine::Log::Info("Notifications: permission " + name + (ok ? " granted" : " refused"));
    });
}

std::optional<bool> LocalNotifications::permissionGranted() {
    return notifications().granted;
}

void LocalNotifications::RegisterChannel(Channel channel) {
    auto& channels = notifications().channels;
    for (Channel& c : channels)
        if (c.id == channel.id) {
            // Ids stay unique: registering a known id replaces that channel in its old place. The
            // return is needed, because `channel` has been moved from and must not be appended as
            // well.
            c = std::move(channel);
            return;
        }
    channels.push_back(std::move(channel));
}

void LocalNotifications::CancelAll() {
    // Only scheduled notifications are removed; the registered channels stay.
    notifications().scheduled.clear();
}

void LocalNotifications::Send(Notification notification) {
    auto& scheduled = notifications().scheduled;
    for (Notification& n : scheduled)
        if (n.id == notification.id) {
            // A notification with an id already scheduled replaces the older one and keeps its
            // position, so sending again does not add a second entry.
            n = std::move(notification);
            return;
        }
    scheduled.push_back(std::move(notification));
}

// Returns the live list; registering another channel may move its elements, so references into it
// should not be kept across that call.
const std::vector<LocalNotifications::Channel>& LocalNotifications::channels() {
    return notifications().channels;
}
const std::vector<LocalNotifications::Notification>& LocalNotifications::scheduled() {
    return notifications().scheduled;
}
// Counts requests made, including those still waiting for an answer, since the last reset.
int LocalNotifications::requests() {
    return notifications().requests;
}
OperationScript& LocalNotifications::permissionScript() {
    return notifications().permission;
}

}  // namespace sdk
