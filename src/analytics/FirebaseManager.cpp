/// @file FirebaseManager.cpp
#include "analytics/FirebaseManager.h"

#include <charconv>
#include <cmath>

#include "analytics/ByteBrewHelper.h"
#include "analytics/Corvanta_AppsFlyer.h"
#include "analytics/PendingReports.h"
#include "economy/Preferences.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsStandIns.h"
#include "services/Corvanta.h"
#include "services/PlaceholderReader.h"

namespace {

constexpr std::string_view kRemoteValueLog = "Getting Remote Value for Key: ";

/// AdMob's published test units, used in test mode.
constexpr std::string_view kAdmobTestBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr std::string_view kAdmobTestAppOpen = "ca-app-pub-3940256099942544/9257395921";
constexpr std::string_view kAdmobTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr std::string_view kAdmobTestRewarded = "ca-app-pub-3940256099942544/5224354917";
constexpr std::string_view kAdmobTestRewardedInterstitial =
    "ca-app-pub-3940256099942544/5354046379";

/// A number in its shortest exact form, as a log line shows it.
std::string Shortest(double value) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 leaves room and to_string is only a fallback.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The reset assigns a new value to the same object instead of creating another, so references
// returned earlier, and the `this` held by the callbacks below, keep pointing at the live manager.
FirebaseManager& FirebaseManager::Instance() {
    static FirebaseManager instance;
    // Registered with the first use: a fresh run starts with no reports and
    // no level.
    static const bool registered =
        engine::ProcessState::Register("FirebaseManager", [] { instance = FirebaseManager{}; });
    (void)registered;
    return instance;
}

// The five thresholds fall as the share of players grows, from about 0.0351 for the top 10 percent
// to about 0.0025 for the top 50. Holding the text inside the function makes it available whenever
// it is first asked for, whatever the order in which other statics are built.
const std::string& FirebaseManager::DefaultLTVjson() {
    static const std::string text =
        "{\"ltvjson\":{\"AdLTV_OneDay_Top10Percent\":0.035131999931763858,"
        "\"AdLTV_OneDay_Top20Percent\":0.013849999872036278,"
        "\"AdLTV_OneDay_Top30Percent\":0.0071549999993294477,"
        "\"AdLTV_OneDay_Top40Percent\":0.0039739999629091471,"
        "\"AdLTV_OneDay_Top50Percent\":0.0024639999028295279}}";
    return text;
}

// Initialisation ------------------------------------------------------------------------

void FirebaseManager::ReadThresholds(std::string_view text) {
    // Read over the thresholds in force: a member the document leaves out or
    // gives as something other than a number keeps its value, and so does
    // one that is not above 0 (it would fire on the first impression).
    RootObject read = ltvData;
    // The parse writes into a copy, so text that fails half way through cannot leave the
    // thresholds partly changed.
    if (!engine::ReadJson(text, read).ok()) {
        log("Revenue thresholds unreadable; keeping the thresholds in force.");
        return;
    }
    // Written as !(value > 0) and not as value <= 0 so that NaN is turned away too; isfinite then
    // catches infinity. With 0.02 in force, a new 0, -1 or NaN becomes 0.02 again, while 0.05
    // stays.
    const auto keepPositive = [](float& value, float previous) {
        if (!(value > 0) || !std::isfinite(value)) value = previous;
    };
    // `next` refers into the copy and `now` into the thresholds in force, so every correction has
    // to be made before the copy is assigned to ltvData below.
    LTVData& next = read.ltvjson;
    const LTVData& now = ltvData.ltvjson;
    keepPositive(next.AdLTV_OneDay_Top10Percent, now.AdLTV_OneDay_Top10Percent);
    keepPositive(next.AdLTV_OneDay_Top20Percent, now.AdLTV_OneDay_Top20Percent);
    keepPositive(next.AdLTV_OneDay_Top30Percent, now.AdLTV_OneDay_Top30Percent);
    keepPositive(next.AdLTV_OneDay_Top40Percent, now.AdLTV_OneDay_Top40Percent);
    keepPositive(next.AdLTV_OneDay_Top50Percent, now.AdLTV_OneDay_Top50Percent);
    ltvData = read;
    // These five fields repeat the contents of ltvData and must be refreshed each time it is
    // replaced, or the two would disagree.
    LtvDay1Top10 = ltvData.ltvjson.AdLTV_OneDay_Top10Percent;
    LtvDay1Top20 = ltvData.ltvjson.AdLTV_OneDay_Top20Percent;
    LtvDay1Top30 = ltvData.ltvjson.AdLTV_OneDay_Top30Percent;
    LtvDay1Top40 = ltvData.ltvjson.AdLTV_OneDay_Top40Percent;
    LtvDay1Top50 = ltvData.ltvjson.AdLTV_OneDay_Top50Percent;
}

// Loads the local thresholds and ad configuration first, so both are in place however the
// asynchronous part ends. From there each step starts the next from its callback: dependency
// check, defaults, fetch, activation, FetchComplete. Each failure branch ends the chain and starts
// AppsFlyer itself, because FetchComplete will not run to do it.
void FirebaseManager::InitializeFirebase() {
    ReadThresholds(LTVjson);
    AdsJson = engine::TextResources::Load(PlaceholderReader::Instance().jsonFileName).value_or("");
    Corvanta* facade = Corvanta::Instance();
    // The back-up timer starts before the dependency check, so it is already running if a later
    // step fails or never answers. The facade keeps the handle to the sequence.
    if (canCallStartUpScene && facade)
        facade->CR_OpenAdBackUpIfFireBaseFails = facade->StartSequence(
            facade->StartOpenAdLogic_cr(static_cast<float>(Corvanta::kFirebaseBackUpSeconds)));
    sdk::FirebaseRemoteConfig::Instance().CheckAndFixDependenciesAsync(
        [this](sdk::DependencyStatus status) {
            if (status != sdk::DependencyStatus::Available) {
                engine::Log::Error("Could not resolve all Firebase dependencies: " +
                                   std::string(sdk::ToString(status)));
                // No fetch will follow, so this branch closes the queue of held reports and starts
                // the open-ad logic and the internet check that FetchComplete would otherwise
                // start.
                FirebaseUnavailable();
                Corvanta_AppsFlyer::Instance().initAppsFlyer(false);
                if (Corvanta* f = Corvanta::Instance()) {
                    f->StartOpenAdLogic("Call from Default");
                    f->isInternetAvailable();
                }
                return;
            }
            // The map has to exist before callFirebaseCustomDefaults, which does nothing without
            // one, and the game's entries have to be in it before SetDefaultsAsync receives it.
            defaults = sdk::RemoteValues{{std::string(kLTVjsonKey), LTVjson},
                                         {std::string(kAdsConfigKey), AdsJson}};
            callFirebaseCustomDefaults();
            sdk::FirebaseRemoteConfig::Instance().SetDefaultsAsync(*defaults, [this](bool taken) {
                if (!taken) {
                    engine::Log::Error("Firebase did not take the remote defaults");
                    // _FirebaseOkToUse is not set on this path, so the remote getters go on
                    // returning their callers' defaults.
                    FirebaseUnavailable();
                    Corvanta_AppsFlyer::Instance().initAppsFlyer(true);
                    return;
                }
                // The flag is set before the held reports are sent, so a report made from here on
                // goes straight to Firebase instead of joining the queue being emptied.
                _FirebaseOkToUse = true;
                Corvanta::LayerLog("Firebase is ready");
                FirebaseBecameReady();
                StartFetch();
            });
        });
}

// Activation is attempted whatever the fetch status was, and only a failed activation stops the
// chain. FetchComplete therefore also runs after an unsuccessful fetch, with whatever values
// Remote Config then holds.
void FirebaseManager::StartFetch() {
    sdk::FirebaseRemoteConfig& config = sdk::FirebaseRemoteConfig::Instance();
    config.FetchAsync(kFetchCacheExpiration, [this, &config](sdk::FetchStatus status) {
        config.ActivateAsync([this, status](bool activated) {
            // Without activation the completion is skipped; the back-up
            // timer then starts the open-ad logic.
            if (!activated) {
                Corvanta::LayerLog("Remote values could not be activated");
                Corvanta_AppsFlyer::Instance().initAppsFlyer(true);
                return;
            }
            FetchComplete(status);
        });
    });
}

// The status is left unnamed because the steps are the same for every outcome. Their order
// matters: the ad configuration is applied first, then the game's values and the test units, and
// only then does the open-ad logic start, so it begins with all of them in force.
void FirebaseManager::FetchComplete(sdk::FetchStatus) {
    sdk::FirebaseRemoteConfig& config = sdk::FirebaseRemoteConfig::Instance();
    PlaceholderReader& reader = PlaceholderReader::Instance();
    AdsJson = config.GetValue(kAdsConfigKey).StringValue();
    // Text no longer than the minimum is not handed to the reader, which keeps an empty or stub
    // value from being taken as a configuration. ApplyConfigs runs in either case.
    if (AdsJson.size() > PlaceholderReader::kMinRemoteJsonLength) reader.setRemoteJson(AdsJson);
    const std::string summary = reader.ApplyConfigs(PlaceholderReader::kFetchSummaryPrefix);
    LTVjson = config.GetValue(kLTVjsonKey).StringValue();
    Corvanta* facade = Corvanta::Instance();
    if (facade) {
        engine::PlayerPrefs::SetInt(Preferences::kEnableNoInternetCheck.name,
                                    facade->EnableNoInternetCheck ? 1 : 0);
        engine::PlayerPrefs::Save();
    }
    // The game's own read hook may be empty, so it is tested first. It runs before the open-ad
    // logic so that the game's remote values are current by then.
    if (setGameLogicRemoteValuesFuntion) setGameLogicRemoteValuesFuntion();
    Corvanta::LayerLog(summary);
    if (facade) {
        // Test units have to be written after ApplyConfigs and before StartOpenAdLogic, so that
        // they have the last word on the unit ids. The banner and the big banner share one test
        // unit.
        if (facade->isTestModeEnabled) {
            facade->AdmobBannerID = kAdmobTestBanner;
            facade->AdmobBigBannerID = kAdmobTestBanner;
            facade->AdmobOpenAdID = kAdmobTestAppOpen;
            facade->AdmobInterID = kAdmobTestInterstitial;
            facade->AdmobRVideoID = kAdmobTestRewarded;
            facade->AdmobRVInterID = kAdmobTestRewardedInterstitial;
        }
        // Moves the last ad back by one full interval so that the wait counts as over. With an
        // interval of 30 seconds and an ad shown 10 seconds ago, it now appears to have been shown
        // 40 seconds ago.
        facade->lastAdShownTime -= std::chrono::seconds(facade->adTimerInter);
        facade->log("Setting LAST at Fetch Complete.");
        facade->StartOpenAdLogic("Call from Default");
        facade->isInternetAvailable();
    }
    // LTVjson now holds the remote text. If it cannot be read, the thresholds loaded by
    // InitializeFirebase stay in force.
    ReadThresholds(LTVjson);
    Corvanta_AppsFlyer::Instance().initAppsFlyer(true);
}

// Replaces both hooks at once. Either may be empty, since each is tested before it is called. To
// have an effect, the first must be set before the defaults are registered and the second before
// FetchComplete runs.
void FirebaseManager::setFirebaseRemoteValuesGameLogicFN(
    std::function<void(sdk::RemoteValues&)> _customRemoteValuesFuntion,
    std::function<void()> GameLogicRemoteValuesFuntion) {
    customRemoteValuesFuntion = std::move(_customRemoteValuesFuntion);
    setGameLogicRemoteValuesFuntion = std::move(GameLogicRemoteValuesFuntion);
}

// The hook edits the map in place, so the game can add keys or replace the two already there.
void FirebaseManager::callFirebaseCustomDefaults() {
    if (!defaults) {
        Corvanta::LayerLog("Firebase Default Set Values Funtion is Null, is this intentional?");
        return;
    }
    if (customRemoteValuesFuntion) customRemoteValuesFuntion(*defaults);
    Corvanta::LayerLog("Custom Default Values Set.");
}

// DefaultValue counts only until Firebase is ready, and that early return writes no log line.
// Afterwards the answer comes from Remote Config alone, including the defaults registered with it.
// The other getters follow the same rule.
long long FirebaseManager::getRemoteLong(std::string_view key, long long DefaultValue) {
    if (!_FirebaseOkToUse) return DefaultValue;
    const long long value = sdk::FirebaseRemoteConfig::Instance().GetValue(key).LongValue();
    Corvanta::LayerLog(std::string(kRemoteValueLog) + std::string(key) +
                       " Value:" + std::to_string(value));
    return value;
}

bool FirebaseManager::getRemoteValuebool(std::string_view key, bool DefaultValue) {
    if (!_FirebaseOkToUse) return DefaultValue;
    const bool value = sdk::FirebaseRemoteConfig::Instance().GetValue(key).BooleanValue();
    Corvanta::LayerLog(std::string(kRemoteValueLog) + std::string(key) +
                       " Value:" + TrueFalse(value));
    return value;
}

double FirebaseManager::getValueDouble(std::string_view key, double DefaultValue) {
    if (!_FirebaseOkToUse) return DefaultValue;
    const double value = sdk::FirebaseRemoteConfig::Instance().GetValue(key).DoubleValue();
    // This line has always shown the default rather than the value read.
    Corvanta::LayerLog(std::string(kRemoteValueLog) + std::string(key) +
                       " Value:" + Shortest(DefaultValue));
    return value;
}

std::string FirebaseManager::getValueString(std::string_view key, std::string_view DefaultValue) {
    if (!_FirebaseOkToUse) return std::string(DefaultValue);
    std::string value = sdk::FirebaseRemoteConfig::Instance().GetValue(key).StringValue();
    Corvanta::LayerLog(std::string(kRemoteValueLog) + std::string(key) +
                       " Value:" + std::string(DefaultValue));
    return value;
}

// Both conditions have to hold. With a launch number of 3, sessions 1 and 2 give false and session
// 3 onward gives true, provided ShowOnLaunch is set. Without a facade the session counts as 0. The
// "disabled" line is logged for either cause.
bool FirebaseManager::shouldShowOpenAdsOnStartUpBasedOnSessionNumber() {
    const PlaceholderEntry entry = PlaceholderReader::Instance().getPlceHolderObj("OpenAds");
    const Corvanta* facade = Corvanta::Instance();
    const int session = facade ? facade->SDKsessionNumber : 0;
    const bool show =
        session >= entry->OpenAd.LaunchOpenAdSessionNumber && entry->OpenAd.ShowOnLaunch;
    Corvanta::LayerLog(show ? "Session Check Matched for OpenAds. Should Show OpenAds."
                            : "OpenAds are Disabled because of Session Numbers.");
    return show;
}

// Adds one on every call, so it belongs once in a session, and before the open-ad check above if
// that check is to see the new number. The stored number wins over the facade's, which is only the
// fallback: a stored 4 becomes 5, and with nothing stored and a facade at 0 the result is 1.
void FirebaseManager::updateSessionNumber() {
    Corvanta* facade = Corvanta::Instance();
    const int current = facade ? facade->SDKsessionNumber : 0;
    const int next = engine::PlayerPrefs::GetInt(Preferences::kSDKsessionNumber.name, current) + 1;
    if (facade) facade->SDKsessionNumber = next;
    engine::PlayerPrefs::SetInt(Preferences::kSDKsessionNumber.name, next);
    Corvanta::LayerLog("User Session No is " + std::to_string(next));
}

// Reporting -----------------------------------------------------------------------------

namespace {

using Status = FirebaseManager::AdStatus;
using Format = FirebaseManager::AdFormats;

Corvanta* Facade() {
    return Corvanta::Instance();
}
// A missing facade means off here, whereas FirebaseLogsOn below treats it as on.
bool ByteBrewOn() {
    const Corvanta* facade = Facade();
    return facade && facade->EnableByteBrew;
}
// Governs only the reports that ask for it. Purchases and the plain custom events do not, so they
// go out with this switch off.
bool FirebaseLogsOn() {
    const Corvanta* facade = Facade();
    return !facade || facade->enableFirebaseLogs;
}
// May be null, so each caller tests it before use. The pointer is borrowed and is not to be kept.
ByteBrewHelper* Helper() {
    return ByteBrewHelper::Instance.get();
}
std::string PlacementName(CorvantaPlaceholders placement) {
    return Corvanta::PlaceholderName(placement);
}
// Copies the characters into a string of its own, because a held report can outlive the caller's
// view.
sdk::AnalyticsValue Text(std::string_view text) {
    return std::string(text);
}

}  // namespace

void FirebaseManager::log(std::string_view msg) {
    Corvanta::LayerLog(msg);
}

// Keeps a failing report from reaching game code. Whatever ran before the exception stays done and
// the rest is skipped: if the ByteBrew call throws, the Firebase part of that report is not sent.
// Only types derived from std::exception are caught. The subject is joined directly to the
// exception's text, with no separator added.
template <class F>
void FirebaseManager::Guarded(std::string_view subject, F&& report) {
    try {
        report();
    } catch (const std::exception& e) {
        log("Firebasebase Exception while logging " + std::string(subject) + e.what());
    }
}

// Takes both arguments by value so that a held report owns its data until it is sent. It does not
// ask whether the queue is closed; callers check that first.
void FirebaseManager::SendWhenReady(std::string name, sdk::AnalyticsParams params) {
    if (_FirebaseOkToUse) {
        sdk::FirebaseAnalytics::LogEvent(name, std::move(params));
        return;
    }
    PendingReports::Firebase().Keep([name = std::move(name), params = std::move(params)] {
        sdk::FirebaseAnalytics::LogEvent(name, params);
    });
}

// True means the event was handed to Firebase during this call. False covers both a report held
// for later and one dropped because the queue is closed, so it does not tell the caller which of
// the two happened.
bool FirebaseManager::logRevenueThresholdEvent(std::string_view eventName, double value,
                                               std::string_view format) {
    if (!_FirebaseOkToUse && PendingReports::Firebase().closed()) return false;
    const bool now = _FirebaseOkToUse;
    SendWhenReady(std::string(eventName), {{"value", value}, {"Format", Text(format)}});
    return now;
}

// Expects _FirebaseOkToUse to be set already, as InitializeFirebase does just before calling it.
void FirebaseManager::FirebaseBecameReady() {
    PendingReports::Firebase().SendAll();
}

// The reporting methods test closed() before they hold anything, so after a failed start they stop
// collecting reports that could not be sent.
void FirebaseManager::FirebaseUnavailable() {
    PendingReports::Firebase().Close("Firebase");
}

// Besides reporting, this sets the level that later power-up, purchase and ad reports carry, so it
// should be called at a level's start, before anything in that level is reported.
void FirebaseManager::logLevelProgression(LevelStatus levelStatus, LevelType levelType,
                                          int LevelNumber, LevelFailReason levelFailReason) {
    Guarded("progressions ", [&] {
        log("ProgressionEvent::" + std::string(ToString(levelStatus)) + ":" +
            std::string(ToString(levelType)) + ":" + std::to_string(LevelNumber) + ": " +
            std::string(ToString(levelFailReason)));
        // Stored ahead of the early returns below, so the level stays current even when Firebase
        // logging is off or Firebase is unavailable.
        currentLevelNumber = LevelNumber;
        currentLevelStatus = std::string(ToString(levelStatus));
        currentLevelType = std::string(ToString(levelType));
        const Corvanta* facade = Facade();
        if (facade && facade->LogAFExtraEvents)
            Corvanta_AppsFlyer::Instance().sendLevelAchieved(LevelNumber);
        if (ByteBrewOn())
            if (ByteBrewHelper* helper = Helper())
                helper->logLevelProgression(levelStatus, levelType, LevelNumber, levelFailReason);
        // By this point AppsFlyer and ByteBrew have had their calls; the switch holds back only
        // the Firebase event.
        if (!FirebaseLogsOn()) {
            engine::Log::Info(std::string(kLogsDisabled));
            return;
        }
        // Not being ready is no reason to drop the report while the queue is open, because
        // SendWhenReady then holds it. It is dropped only once the queue has closed.
        if (!_FirebaseOkToUse && PendingReports::Firebase().closed()) {
            log(kNotReady);
            return;
        }
        // The status itself is the event name. A failed boss level 12 without moves is sent as
        // LevelFailed with LevelType "Boss", LevelNo 12 and LevelFailReason "OutOfMoves".
        SendWhenReady(currentLevelStatus, {{"LevelType", Text(currentLevelType)},
                                           {"LevelNo", static_cast<long long>(LevelNumber)},
                                           {"LevelFailReason", Text(ToString(levelFailReason))}});
    });
}

// The level number and type come from the last logLevelProgression call and not from the caller.
void FirebaseManager::logPowerUpUsage(PowerUpNames PowerUpNameStanderdized,
                                      std::string_view powerUpNameAsPerGame) {
    Guarded("PowerUp Usage ", [&] {
        if (ByteBrewOn())
            if (ByteBrewHelper* helper = Helper())
                helper->logPowerUpUsage(PowerUpNameStanderdized, powerUpNameAsPerGame);
        if (!FirebaseLogsOn()) {
            engine::Log::Info(std::string(kLogsDisabled));
            return;
        }
        const std::string name(ToString(PowerUpNameStanderdized));
        log("PowerUp Used::: " + name + ":::" + std::string(powerUpNameAsPerGame) +
            "LevelNo:" + std::to_string(currentLevelNumber) + "LevelType:" + currentLevelType);
        if (!_FirebaseOkToUse && PendingReports::Firebase().closed()) {
            log(kNotReady);
            return;
        }
        // The parameters are built now and not when the report is sent, so a held report keeps the
        // level in which the power-up was used even if the player has since moved on.
        SendWhenReady("PowerUpUsed", {{"LevelType", Text(currentLevelType)},
                                      {"LevelNo", static_cast<long long>(currentLevelNumber)},
                                      {"StandardPowerUpName", Text(name)},
                                      {"GamePowerUpName", Text(powerUpNameAsPerGame)}});
    });
}

// The placement is read from the facade's Placeholder_inAppPurchase, so that has to be set before
// the purchase is reported. Without a facade the placement is Default.
void FirebaseManager::logPurchaseData(const Product& product) {
    Guarded("Purchase Data ", [&] {
        const Corvanta* facade = Facade();
        const std::string placement = PlacementName(facade ? facade->Placeholder_inAppPurchase
                                                           : CorvantaPlaceholders::Default);
        if (ByteBrewOn())
            if (ByteBrewHelper* helper = Helper()) helper->logPurchaseData(product, placement);
        // A purchase is reported whatever the custom-log switch says.
        if (!_FirebaseOkToUse && PendingReports::Firebase().closed()) {
            log(kNotReady);
            return;
        }
        SendWhenReady("InAppPurchased", {{"LevelNo", static_cast<long long>(currentLevelNumber)},
                                         {"Placeholder", Text(placement)},
                                         {"Price", product.localizedPrice},
                                         {"Title", Text(product.localizedTitle)},
                                         {"Currency", Text(product.isoCurrencyCode)}});
    });
}

// `data` may be null for events that carry no revenue, and ByteBrew is then left out. Unlike level
// and purchase reports, an ad event that comes before Firebase is ready is dropped and not held.
void FirebaseManager::logAdmobData(AdStatus adStatus, AdFormats adFormat,
                                   CorvantaPlaceholders placement, const sdk::AdValue* data) {
    Guarded("AdmobData " + std::string(ToString(adStatus)), [&] {
        const std::string where = PlacementName(placement);
        if (data && ByteBrewOn())
            if (ByteBrewHelper* helper = Helper())
                helper->logAdmobData(adStatus, adFormat, where, *data);
        if (!FirebaseLogsOn()) {
            engine::Log::Info(std::string(kLogsDisabled));
            return;
        }
        if (!_FirebaseOkToUse) {
            log(kNotReady);
            return;
        }
        // Revenue needs both the paid status and the data; an AdPaid without data is still sent,
        // with "N.A" for value and currency. AdMob gives amounts in millionths of the currency
        // unit, so a Value of 12500 becomes 0.0125.
        const bool paid = adStatus == Status::AdPaid && data;
        // Revenue has always been worked out in single precision.
        const float value = paid ? static_cast<float>(data->Value) / 1000000.0f : 0.0f;
        sdk::FirebaseAnalytics::LogEvent(
            std::string(ToString(adStatus)),
            {{"Placeholder", Text(where)},
             {"LevelNo", static_cast<long long>(currentLevelNumber)},
             {"AdSource", Text("N.A")},
             {"AdPlatform", Text("Admob")},
             {"AdUnitName", Text("N.A")},
             {"Currency", paid ? Text(data->CurrencyCode) : Text("N.A")},
             {"value", paid ? sdk::AnalyticsValue(static_cast<double>(value)) : Text("N.A")},
             {"LevelNo", static_cast<long long>(currentLevelNumber)},
             {"LevelType", Text(currentLevelType)},
             {"AdFormat", Text(ToString(adFormat))}});
        // Reached only after the returns above, so revenue is added to the player's total only for
        // an event that was also handed to Firebase.
        if (paid)
            if (Corvanta* facade = Facade())
                facade->updateUserLevelLTV(static_cast<double>(value), ToString(adFormat));
        log("Admob Ad Data Log to Firebase Successful for event " +
            std::string(ToString(adStatus)));
    });
}

// ByteBrew is served first and is not subject to the filters that follow. They run from the
// general switch to the request and banner switches, and only then to readiness. As with AdMob, an
// event that comes too early is not held.
void FirebaseManager::logMaxAdData(AdStatus adStatus, AdFormats adFormat,
                                   CorvantaPlaceholders placement, const sdk::MaxAdInfo* info) {
    Guarded("MaxData ", [&] {
        const std::string where = PlacementName(placement);
        if (info && ByteBrewOn())
            if (ByteBrewHelper* helper = Helper())
                helper->logMaxAdData(adStatus, adFormat, where, info);
        if (!FirebaseLogsOn()) {
            engine::Log::Info(std::string(kLogsDisabled));
            return;
        }
        if (adStatus == Status::AdRequest && !logAdRequests) {
            log("Not logging ADREQUESTS to FB");
            return;
        }
        // Applies to every banner status, paid ones included, so with banner data switched off
        // banner revenue does not reach the update at the end of this method.
        if (adFormat == Format::Banner && !logBannerAdData) {
            log("Not logging BannerAd Data to FB");
            return;
        }
        if (!_FirebaseOkToUse) {
            log(kNotReady);
            return;
        }
        // These two statuses may come without ad info, so they are sent with "N.A" in its place,
        // even when info was passed. For any other status a null info ends the report here, and
        // the code below relies on that when it reads `info`.
        const bool requesting = adStatus == Status::AdRequest || adStatus == Status::AdFailedToShow;
        if (!requesting && !info) {
            log("Critical Issue Found, Max Data is Null and AdStatus is no Requesting. Check "
                "Integration.");
            return;
        }
        // MAX reports revenue in whole US dollars, so there is no division as there is for AdMob:
        // a Revenue of 0.0125 is sent as 0.0125.
        sdk::FirebaseAnalytics::LogEvent(
            std::string(ToString(adStatus)),
            {{"Placeholder", requesting ? Text("N.A") : Text(where)},
             {"LevelNo", static_cast<long long>(currentLevelNumber)},
             {"AdSource", requesting ? Text("N.A") : Text(info->NetworkName)},
             {"AdPlatform", Text("Max")},
             {"AdUnitName", requesting ? Text("N.A") : Text(info->AdUnitIdentifier)},
             {"Currency", Text("USD")},
             {"value", requesting ? Text("N.A") : sdk::AnalyticsValue(info->Revenue)},
             {"LevelNo", static_cast<long long>(currentLevelNumber)},
             {"LevelType", Text(currentLevelType)},
             {"AdFormat", Text(ToString(adFormat))}});
        // The AdPaid status has already passed the null check above, so `info` can be read here.
        // The amount is narrowed to float and widened again, which gives it the same single
        // precision as AdMob revenue.
        if (adStatus == Status::AdPaid)
            if (Corvanta* facade = Facade())
                facade->updateUserLevelLTV(static_cast<double>(static_cast<float>(info->Revenue)),
                                           ToString(adFormat));
        log("Max Request Data Log Successful to Firebase with Event " +
            std::string(ToString(adStatus)));
    });
}

// Ignores the Firebase log switch. Before readiness the event is held if the queue is still open,
// and the "FBEvent" line is written only for one sent at once.
void FirebaseManager::logEvent(std::string_view eventName) {
    Guarded("Event ", [&] {
        if (ByteBrewOn())
            if (ByteBrewHelper* helper = Helper()) helper->logEvent(eventName);
        if (!_FirebaseOkToUse) {
            log(kNotReadyForAnalytics);
            if (!PendingReports::Firebase().closed()) SendWhenReady(std::string(eventName), {});
            return;
        }
        sdk::FirebaseAnalytics::LogEvent(eventName);
        log("FBEvent Loged: " + std::string(eventName));
    });
}

// The parameter is attached only when both its name and its value have text. Otherwise the event
// still goes out, but bare: name "Skin" with an empty value sends no parameter. ByteBrew gets the
// three texts as they came.
void FirebaseManager::logEventWithStringValueParameter(std::string_view eventName,
                                                       std::string_view parameterName,
                                                       std::string_view parameterValue) {
    Guarded("String Param Event ", [&] {
        if (ByteBrewOn())
            if (ByteBrewHelper* helper = Helper())
                helper->logCustomEvent(eventName, parameterName, parameterValue);
        sdk::AnalyticsParams params;
        if (!parameterName.empty() && !parameterValue.empty())
            params.push_back({std::string(parameterName), Text(parameterValue)});
        if (!_FirebaseOkToUse) {
            log(kNotReadyForAnalytics);
            if (!PendingReports::Firebase().closed())
                SendWhenReady(std::string(eventName), std::move(params));
            return;
        }
        // The log line has to come before the send, because `params` is moved from there and can
        // no longer be tested afterwards.
        if (!params.empty())
            log("FBEvent Loged Parameterized: " + std::string(eventName) + " " +
                std::string(parameterName) + " " + std::string(parameterValue));
        sdk::FirebaseAnalytics::LogEvent(eventName, std::move(params));
    });
}

// Only an empty name drops the parameter; a value of 0 is sent like any other. Firebase receives
// the number itself, while ByteBrew receives it as text, so 7 goes out as 7 and "7".
void FirebaseManager::logEventWithIntValueParameter(std::string_view eventName,
                                                    std::string_view parameterName,
                                                    int parameterValue) {
    Guarded("Event Int Param ", [&] {
        if (ByteBrewOn())
            if (ByteBrewHelper* helper = Helper())
                helper->logCustomEvent(eventName, parameterName, std::to_string(parameterValue));
        sdk::AnalyticsParams params;
        if (!parameterName.empty())
            params.push_back({std::string(parameterName), static_cast<long long>(parameterValue)});
        if (!_FirebaseOkToUse) {
            log(kNotReadyForAnalytics);
            if (!PendingReports::Firebase().closed())
                SendWhenReady(std::string(eventName), std::move(params));
            return;
        }
        sdk::FirebaseAnalytics::LogEvent(eventName, std::move(params));
    });
}

// The result is used as the Firebase event name, so changing a text starts a separate event in the
// reports. The switch has no default label, which lets the compiler warn about an enumerator
// without a case; the last return covers a number cast to the enum that matches none.
std::string_view ToString(FirebaseManager::LevelStatus value) {
    using S = FirebaseManager::LevelStatus;
    switch (value) {
        case S::LevelStart:
            return "LevelStart";
        case S::LevelFailed:
            return "LevelFailed";
        case S::LevelComplete:
            return "LevelComplete";
        case S::LevelSkip:
            return "LevelSkip";
    }
    return "LevelStart";
}

// These texts are string literals, so the returned view stays valid for the whole run, and the
// same holds for the other overloads.
std::string_view ToString(FirebaseManager::LevelType value) {
    using T = FirebaseManager::LevelType;
    switch (value) {
        case T::Classic:
            return "Classic";
        case T::Boss:
            return "Boss";
        case T::Multiplayer:
            return "Multiplayer";
        case T::Challenge:
            return "Challenge";
        case T::MetaGame:
            return "MetaGame";
        case T::Puzzle:
            return "Puzzle";
        case T::Mode1:
            return "Mode1";
        case T::Mode2:
            return "Mode2";
        case T::Mode3:
            return "Mode3";
    }
    return "Classic";
}

// The fallback is NotApplicable, so an unknown number is not reported as a real cause of failure.
std::string_view ToString(FirebaseManager::LevelFailReason value) {
    using R = FirebaseManager::LevelFailReason;
    switch (value) {
        case R::NotApplicable:
            return "NotApplicable";
        case R::OutOfTime:
            return "OutOfTime";
        case R::OutOfMoves:
            return "OutOfMoves";
        case R::Collided:
            return "Collided";
        case R::OutOfHealth:
            return "OutOfHealth";
    }
    return "NotApplicable";
}

// The number of the enumerator is the index into the table, so enumerators and names must keep the
// same order, starting at 0. Index 0 gives "PowerUp1" and 9 gives "PowerUp10"; -1 or 10 falls back
// to "PowerUp1". A new enumerator needs both a name and a higher limit in the check.
std::string_view ToString(FirebaseManager::PowerUpNames value) {
    static constexpr std::string_view kNames[] = {"PowerUp1", "PowerUp2", "PowerUp3", "PowerUp4",
                                                  "PowerUp5", "PowerUp6", "PowerUp7", "PowerUp8",
                                                  "PowerUp9", "PowerUp10"};
    const int index = static_cast<int>(value);
    return index >= 0 && index < 10 ? kNames[index] : "PowerUp1";
}

// These spellings are sent as the AdFormat parameter and passed on with revenue, so a changed
// spelling would be counted as a different format.
std::string_view ToString(FirebaseManager::AdFormats value) {
    using F = FirebaseManager::AdFormats;
    switch (value) {
        case F::Banner:
            return "Banner";
        case F::MedRect:
            return "MedRect";
        case F::OpenAd:
            return "OpenAd";
        case F::Interestitial:
            return "Interestitial";
        case F::RewardedVideo:
            return "RewardedVideo";
        case F::RewardedInterestitial:
            return "RewardedInterestitial";
    }
    return "Banner";
}

// Both ad networks use these texts as Firebase event names; the AdPlatform parameter is what tells
// their events apart.
std::string_view ToString(FirebaseManager::AdStatus value) {
    using S = FirebaseManager::AdStatus;
    switch (value) {
        case S::AdRequest:
            return "AdRequest";
        case S::AdClick:
            return "AdClick";
        case S::AdPaid:
            return "AdPaid";
        case S::AdFailedToShow:
            return "AdFailedToShow";
    }
    return "AdRequest";
}
