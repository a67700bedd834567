/// @file AnalyticsStandIns.h
/// Stand-ins for the analytics SDKs: Firebase Analytics, ByteBrew (events
/// and remote configuration), AppsFlyer (attribution, ad revenue, purchase
/// connector), the Firebase Messaging token and the platform's local
/// notifications. What they send is written to the analytics log
/// (AnalyticsLog.h); server/stand-ins.json scripts them:
///
///     "bytebrew":  {"initialize": {...}, "remoteConfig": {...}}
///     "appsflyer": {"conversion": {...}, "response": {...}}
///     "messaging": {"token": {...}}
///     "notifications": {"permission": {...}}
///
/// each an operation script (OperationScript::FromJson). A failed
/// "initialize" never finishes; a failed "permission" is a refusal.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/StandIn.h"

namespace sdk {

/// Firebase Analytics: events with typed parameters.
class FirebaseAnalytics {
public:
    static void LogEvent(std::string_view name, AnalyticsParams params = {});
};

/// ByteBrew: initialisation that finishes later (or never), custom,
/// progression, ad and purchase events with text parameters, and remote
/// configuration by key from server/bytebrew/.
class ByteBrew {
public:
    using TextParams = std::vector<std::pair<std::string, std::string>>;
    enum class ProgressionType { Started = 0, Completed = 1, FailedTime = 2, FailedSpace = 3 };
    enum class AdType { Interstitial = 0, Reward = 1, Banner = 2 };

    /// Asks for initialisation; the first call starts it, later ones wait for it.
    static void InitializeByteBrew();
    static bool IsByteBrewInitialized();
    static void NewCustomEvent(std::string_view name, const TextParams& params = {});
    static void NewProgressionEvent(ProgressionType type, std::string_view environment,
                                    std::string_view stage);
    static void NewTrackedAdEvent(AdType type, std::string_view location);
    static void TrackGoogleInAppPurchaseEvent(std::string_view store, std::string_view currency,
                                              float amount, std::string_view itemId,
                                              std::string_view category);
    /// Loads every value of server/bytebrew/ and then calls `loaded` on the game loop.
    static void RemoteConfigsUpdated(std::function<void()> loaded);
    static bool HasRemoteConfigsBeenSet();
    /// The loaded value of `key`, or `fallback` when there is none.
    static std::string RetrieveRemoteConfigValue(std::string_view key, std::string_view fallback);

    static OperationScript& initializeScript();
    static OperationScript& remoteConfigScript();
    /// How many times initialisation was asked for (tests).
    static int initializeRequests();
};

std::string_view ToString(ByteBrew::ProgressionType type);
std::string_view ToString(ByteBrew::AdType type);

/// AppsFlyer: start, in-app events, ad revenue, the purchase connector,
/// conversion callbacks and the uninstall token.
class AppsFlyer {
public:
    /// The conversion-data listener the game registers with InitSDK.
    struct ConversionListener {
        std::function<void(std::string)> onConversionDataSuccess;
        std::function<void(std::string)> onConversionDataFail;
        std::function<void(std::string)> onAppOpenAttribution;
        std::function<void(std::string)> onAppOpenAttributionFailure;
    };
    struct ConsentData {
        bool isUserSubjectToGDPR = false;
        bool hasConsentForDataUsage = false;
        bool hasConsentForAdsPersonalization = false;
    };
    struct State {
        bool debug = false;
        bool tcfDataCollection = true;
        std::optional<ConsentData> consent;
        bool initialised = false;
        bool started = false;
        bool adRevenueStarted = false;
        bool adRevenueDebug = false;
        bool connectorBuilt = false;
        bool connectorSandbox = false;
        bool autoLogSubscriptions = false;
        bool autoLogInApps = false;
        bool observing = false;
        std::string appId;
        std::string uninstallToken;
    };

    static void SetIsDebug(bool on);
    static void EnableTCFDataCollection(bool on);
    static void SetConsentData(ConsentData consent);
    /// The developer key is held, never written anywhere.
    static void InitSDK(std::string_view devKey, std::string_view appId,
                        ConversionListener listener);
    /// Sends the start; the conversion data and the request response follow.
    static void StartSDK();
    static void OnRequestResponse(std::function<void(int)> listener);
    static void SendEvent(std::string_view name, const std::map<std::string, std::string>& values);
    static void StartAdRevenue(bool debug);
    static void LogAdRevenue(std::string_view monetizationNetwork,
                             std::string_view mediationNetwork, double revenue,
                             std::string_view currency,
                             const std::vector<std::pair<std::string, std::string>>& extra);
    static void InitPurchaseConnector(std::string_view store, bool sandbox, bool autoLogSubs,
                                      bool autoLogInApps);
    static void BuildPurchaseConnector();
    static void StartObservingTransactions();
    static void StopObservingTransactions();
    static void UpdateServerUninstallToken(std::string_view token);

    static const State& state();
    static OperationScript& conversionScript();
    static OperationScript& responseScript();
};

/// Firebase Messaging: the registration token, delivered after subscribing.
class FirebaseMessaging {
public:
    static void OnTokenReceived(std::function<void(std::string)> listener);
    static OperationScript& tokenScript();
};

/// The platform's local notifications and the runtime permission request.
class LocalNotifications {
public:
    struct Channel {
        std::string id, name, description;
        int importance = 3;
    };
    struct Notification {
        int id = 0;
        std::string channel, title, text;
        std::string fireTime;  ///< local time, "YYYY-MM-DD HH:MM"
        int repeatHours = 0;
    };
    /// Asks for `permission`; the answer comes later and nobody waits for it.
    static void RequestPermission(std::string_view permission);
    static std::optional<bool> permissionGranted();
    static void RegisterChannel(Channel channel);
    static void CancelAll();
    static void Send(Notification notification);
    static const std::vector<Channel>& channels();
    static const std::vector<Notification>& scheduled();
    static int requests();
    static OperationScript& permissionScript();
};

}  // namespace sdk
