/// @file Corvanta_AppsFlyer.cpp
#include "analytics/Corvanta_AppsFlyer.h"

#include <nlohmann/json.hpp>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"
#include "platform/sdk/AnalyticsStandIns.h"
#include "services/Corvanta.h"

namespace {

// Holds the fallback object that Instance() hands out. The second static registers the cleanup
// once, on the first call; that cleanup frees the object, and the next Instance() call without a
// live component creates a fresh one.
std::unique_ptr<Corvanta_AppsFlyer>& Bare() {
    static std::unique_ptr<Corvanta_AppsFlyer> bare;
    static const bool registered =
        engine::ProcessState::Register("Corvanta_AppsFlyer", [] { Bare().reset(); });
    (void)registered;
    return bare;
}

// Without a facade, test mode is off.
bool TestMode() {
    const Corvanta* facade = Corvanta::Instance();
    return facade && facade->isTestModeEnabled;
}

}  // namespace

// Callers can use the result without a null check. The fallback has not run Awake, so its
// ObjAddedToScene is false and the guarded methods only log. Fetch the reference anew for each
// use, since either object can be destroyed later.
Corvanta_AppsFlyer& Corvanta_AppsFlyer::Instance() {
    if (Corvanta_AppsFlyer* live = instance_.get()) return *live;
    std::unique_ptr<Corvanta_AppsFlyer>& bare = Bare();
    if (!bare) bare = std::make_unique<Corvanta_AppsFlyer>();
    return *bare;
}

void Corvanta_AppsFlyer::SdkLog(std::string_view line) {
    engine::Log::Info(std::string(kSdkLogPrefix) + std::string(line));
}

// Only the object that wins the claim marks itself as in the scene. A later copy returns early, so
// initAppsFlyer would refuse to start the SDK from it.
void Corvanta_AppsFlyer::Awake() {
    if (!instance_.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads))
        return;
    ObjAddedToScene = true;
}

void Corvanta_AppsFlyer::OnDestroy() {
    instance_.Release(this);
}

// Registers the response callback on the first frame, unless initAppsFlyer got there before.
// Despite its name, callbackNotSet turns true once the callback is registered, and both places
// test it so that registration happens once.
void Corvanta_AppsFlyer::Update() {
    if (callbackNotSet) return;
    callbackNotSet = true;
    engine::Ref<Corvanta_AppsFlyer> self(this);
    sdk::AppsFlyer::OnRequestResponse([self](int code) {
        if (self) self->AppsFlyerOnRequestResponse(code);
    });
}

void Corvanta_AppsFlyer::AppsFlyerOnRequestResponse(int statusCode) {
    SdkLog("AppsFlyerOnRequestResponse status code " + std::to_string(statusCode));
    Corvanta::LayerLog("AppsFlyerOnRequestResponse status code " + std::to_string(statusCode));
}

// Configures first and starts afterwards: response callback, debug flag and consent, then InitSDK,
// StartSDK, ad revenue and the purchase connector. AppsFlyerDevKey and ItunesID must be filled in
// before the call, as later changes are not passed on.
void Corvanta_AppsFlyer::initAppsFlyer(bool firebaseAvailable) {
    if (!ObjAddedToScene) {
        Corvanta::LayerLog(kNotInScene);
        return;
    }
    // Firebase initialisation can end by several roads; the SDK starts once.
    if (AppsFlyerInit_Sent) return;
    // Initialisation may come before the first Update, and the callback has to be in place before
    // the SDK starts sending requests.
    if (!callbackNotSet) {
        callbackNotSet = true;
        engine::Ref<Corvanta_AppsFlyer> self(this);
        sdk::AppsFlyer::OnRequestResponse([self](int code) {
            if (self) self->AppsFlyerOnRequestResponse(code);
        });
    }
    const bool testMode = TestMode();
    sdk::AppsFlyer::SetIsDebug(testMode);
    const Corvanta* facade = Corvanta::Instance();
    // For a child-directed game the consent is stated directly instead of being collected from TCF
    // data. It has to precede StartSDK so that the first data sent already respects it.
    if (facade && facade->isChildDirected) {
        sdk::AppsFlyer::EnableTCFDataCollection(false);
        sdk::AppsFlyer::SetConsentData({true, false, false});
    }
    // The listeners share this reference and test it on each call, so an answer that arrives after
    // the component is destroyed is ignored.
    engine::Ref<Corvanta_AppsFlyer> self(this);
    sdk::AppsFlyer::ConversionListener listener;
    listener.onConversionDataSuccess = [self](std::string data) {
        if (self) self->onConversionDataSuccess(data);
    };
    listener.onConversionDataFail = [self](std::string error) {
        if (self) self->onConversionDataFail(error);
    };
    listener.onAppOpenAttribution = [self](std::string data) {
        if (self) self->onAppOpenAttribution(data);
    };
    listener.onAppOpenAttributionFailure = [self](std::string error) {
        if (self) self->onAppOpenAttributionFailure(error);
    };
    sdk::AppsFlyer::InitSDK(AppsFlyerDevKey, ItunesID, std::move(listener));
    sdk::AppsFlyer::StartSDK();
    sdk::AppsFlyer::StartAdRevenue(testMode);
    sdk::AppsFlyer::InitPurchaseConnector("GooglePlay", testMode, true, true);
    sdk::AppsFlyer::BuildPurchaseConnector();
    // Firebase Messaging is touched only when Firebase came up; otherwise attribution runs without
    // passing on an uninstall token.
    if (firebaseAvailable)
        sdk::FirebaseMessaging::OnTokenReceived([self](std::string token) {
            if (self) self->OnTokenReceived(token);
        });
    // Set last, so Started() answers true only after all the calls above have been made. From then
    // on further calls to initAppsFlyer return early.
    AppsFlyerInit_Sent = true;
}

// Both flags are needed by the revenue, level and transaction methods, which log kGuard and drop
// the call when this is false. Nothing is queued for later.
bool Corvanta_AppsFlyer::Started() const {
    return AppsFlyerInit_Sent && ObjAddedToScene;
}

// The test relies on the order of AdFormats: formats up to and including MedRect are skipped. A
// format added or moved in that enum can change what is sent. Without a facade no ad-view event
// goes out.
void Corvanta_AppsFlyer::SendAdView(FirebaseManager::AdFormats format) {
    const Corvanta* facade = Corvanta::Instance();
    // Banners and MRECs are counted by their revenue alone.
    if (format > FirebaseManager::AdFormats::MedRect && facade && facade->LogAFExtraEvents)
        sdk::AppsFlyer::SendEvent("af_ad_view", {{"ad_type", std::string(ToString(format))}});
}

void Corvanta_AppsFlyer::trackMaxRevenue(const sdk::MaxAdInfo& info,
                                         FirebaseManager::AdFormats format) {
    if (!Started()) {
        Corvanta::LayerLog(kGuard);
        return;
    }
    // MAX revenue is already in whole dollars and is passed on unchanged. The ad type here is the
    // network's own text from info, while SendAdView uses the name of the format argument.
    sdk::AppsFlyer::LogAdRevenue(info.NetworkName, "ApplovinMax", info.Revenue, "USD",
                                 {{"ad_unit", info.AdUnitIdentifier}, {"ad_type", info.AdFormat}});
    SendAdView(format);
    Corvanta::LayerLog(kRevenueLogged);
}

void Corvanta_AppsFlyer::trackAdmobRevenue(const sdk::AdValue& value,
                                           FirebaseManager::AdFormats format) {
    if (!Started()) {
        Corvanta::LayerLog(kGuard);
        return;
    }
    // The value arrives in millionths, so 12500 is logged as 0.0125 in the currency AdMob
    // supplied.
    sdk::AppsFlyer::LogAdRevenue("Admob", "GoogleAdmob", static_cast<double>(value.Value) / 1e6,
                                 value.CurrencyCode, {{"ad_type", std::string(ToString(format))}});
    SendAdView(format);
    Corvanta::LayerLog(kRevenueLogged);
}

void Corvanta_AppsFlyer::sendLevelAchieved(int level) {
    if (!Started()) {
        Corvanta::LayerLog(kGuard);
        return;
    }
    sdk::AppsFlyer::SendEvent("af_level_achieved", {{"af_level", std::to_string(level)}});
}

// The purchase flow must call this after initAppsFlyer, which builds the purchase connector; an
// earlier call is logged and not repeated later.
void Corvanta_AppsFlyer::startObservingTransactions() {
    if (!Started()) {
        Corvanta::LayerLog(kGuard);
        return;
    }
    sdk::AppsFlyer::StartObservingTransactions();
}

void Corvanta_AppsFlyer::stopObservingTransactions() {
    if (!Started()) {
        Corvanta::LayerLog(kGuard);
        return;
    }
    sdk::AppsFlyer::StopObservingTransactions();
}

// The last argument of parse turns exceptions off, so malformed text gives a discarded value
// instead of throwing into the SDK's callback.
void Corvanta_AppsFlyer::onConversionDataSuccess(const std::string& conversionData) {
    SdkLog("onConversionDataSuccess " + conversionData);
    // Read into a map as the SDK hands it over; nothing uses it yet.
    const nlohmann::json data = nlohmann::json::parse(conversionData, nullptr, false);
    (void)data;
}

void Corvanta_AppsFlyer::onConversionDataFail(const std::string& error) {
    SdkLog("onConversionDataFail " + error);
}

void Corvanta_AppsFlyer::onAppOpenAttribution(const std::string& attributionData) {
    SdkLog("onAppOpenAttribution: This method was replaced by UDL. This is a fake call. " +
           attributionData);
}

void Corvanta_AppsFlyer::onAppOpenAttributionFailure(const std::string& error) {
    SdkLog("onAppOpenAttributionFailure: This method was replaced by UDL. This is a fake call. " +
           error);
}

// Reached through the listener that initAppsFlyer registers when Firebase is available. Each token
// received is forwarded, so a renewed one follows the same path.
void Corvanta_AppsFlyer::OnTokenReceived(const std::string& token) {
    sdk::AppsFlyer::UpdateServerUninstallToken(token);
}
