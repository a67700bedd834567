/// @file AdNetwork.h
/// Stand-ins for the two ad networks' SDKs as far as start-up and app-open
/// ads need them: initialisation (with the privacy settings it was given),
/// and app-open units that load, show as a full-screen test ad, close,
/// fail to present and report what they paid. stand-ins.json scripts each
/// network under "admob" and "max":
///
///     "admob": {"initialize": {...}, "appOpenLoad": {...}, "appOpenShow": {...},
///               "revenue": 0.004}
///
/// each an operation script (units are ad unit ids). A failed show is a
/// failure to present.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/sdk/AdRevenue.h"
#include "platform/sdk/StandIn.h"

namespace sdk {

enum class AdNetworkKind { AdMob, Max };
std::string_view NetworkName(AdNetworkKind kind);

/// What the game told a network when it initialised it.
struct AdNetworkPrivacy {
    bool hasUserConsent = false;
    bool ageRestrictedUser = false;
    bool doNotSell = false;
    std::string userId;
};

/// Callbacks of one full-screen ad, all on the game loop.
struct FullScreenAdEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const Outcome&)> failedToPresent;
    /// The paid impression, as the ad's own network reports it: AdMob's
    /// value in micros, or MAX's ad information.
    std::function<void(const AdValue&)> admobPaid;
    std::function<void(const MaxAdInfo&)> maxPaid;
};

class AdNetwork {
public:
    static AdNetwork& Of(AdNetworkKind kind);

    /// Starts the SDK; `done` answers as scripted ("initialize").
    void Initialize(AdNetworkPrivacy privacy, std::function<void(const Outcome&)> done);
    bool initialized() const { return initialized_; }
    int initializeCalls() const { return initializeCalls_; }
    const AdNetworkPrivacy& privacy() const { return privacy_; }

    /// Loads an app-open ad for `unit` ("appOpenLoad").
    void LoadAppOpen(const std::string& unit, std::function<void(const Outcome&)> done);
    bool IsAppOpenReady(std::string_view unit) const;
    int appOpenLoads() const { return appOpenLoads_; }
    /// Shows the loaded ad of `unit` as a full-screen test ad ("appOpenShow");
    /// with none loaded, or scripted to fail, it fails to present.
    void ShowAppOpen(const std::string& unit, FullScreenAdEvents events);
    int appOpenShows() const { return appOpenShows_; }

    void Reset();

private:
    explicit AdNetwork(AdNetworkKind kind) : kind_(kind) {}
    void LoadScripts();

    AdNetworkKind kind_;
    bool scriptsLoaded_ = false;
    OperationScript initialize_, load_, show_;
    double revenue_ = 0.004;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    int appOpenLoads_ = 0;
    int appOpenShows_ = 0;
    AdNetworkPrivacy privacy_;
    std::map<std::string, bool, std::less<>> ready_;
};

}  // namespace sdk
