/// @file Corvanta_AppsFlyer.h
/// Attribution: starts the AppsFlyer SDK once Firebase initialisation has
/// ended, reports the revenue of every paid ad impression from both ad
/// networks (with an optional ad-view event), lets the purchase flow have its
/// transactions observed, and passes the Messaging token on for uninstall
/// measurement.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/sdk/AdRevenue.h"

/// A component of the services object; it survives scene loads.
class Corvanta_AppsFlyer : public engine::Component {
public:
    static constexpr std::string_view kSdkLogPrefix = "AppsFlyer: ";
    static constexpr std::string_view kNotInScene = "AppsFlyer Obj is Not Added to Scene.";
    static constexpr std::string_view kGuard =
        "Either AppsFlyer SDK is not Inited or AppsFlyer Corvanta Obj is Not Placed in Scene";
    static constexpr std::string_view kRevenueLogged =
        "MMP Request Data Log Successful for Max Impression Data";

    /// The live component; without one, a bare object that only logs.
    static Corvanta_AppsFlyer& Instance();

    std::string AppsFlyerDevKey;
    std::string ItunesID;
    bool ObjAddedToScene = false;
    bool AppsFlyerInit_Sent = false;
    bool callbackNotSet = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Starts the SDK, once per process.
    void initAppsFlyer(bool firebaseAvailable);
    void trackMaxRevenue(const sdk::MaxAdInfo& info, FirebaseManager::AdFormats format);
    void trackAdmobRevenue(const sdk::AdValue& value, FirebaseManager::AdFormats format);
    /// "af_level_achieved" for `level`, when attribution has started.
    void sendLevelAchieved(int level);
    void startObservingTransactions();
    void stopObservingTransactions();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);
    void OnTokenReceived(const std::string& token);
    void AppsFlyerOnRequestResponse(int statusCode);

private:
    bool Started() const;
    void SendAdView(FirebaseManager::AdFormats format);
    static void SdkLog(std::string_view line);

    static inline engine::SingleInstance<Corvanta_AppsFlyer> instance_;
};
