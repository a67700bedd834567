/// @file FirebaseManager.cpp
#include "analytics/FirebaseManager.h"

#include <charconv>

#include "economy/Preferences.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/TextResources.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/PlayerPrefs.h"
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
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

FirebaseManager& FirebaseManager::Instance() {
    static FirebaseManager instance;
    // Registered with the first use: a fresh run starts with no reports and
    // no level.
    static const bool registered =
        engine::ProcessState::Register("FirebaseManager", [] { instance = FirebaseManager{}; });
    (void)registered;
    return instance;
}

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
    engine::JsonResult<RootObject> read = engine::ParseJson<RootObject>(text);
    if (!read.ok()) return;
    ltvData = read.value;
    LtvDay1Top10 = ltvData.ltvjson.AdLTV_OneDay_Top10Percent;
    LtvDay1Top20 = ltvData.ltvjson.AdLTV_OneDay_Top20Percent;
    LtvDay1Top30 = ltvData.ltvjson.AdLTV_OneDay_Top30Percent;
    LtvDay1Top40 = ltvData.ltvjson.AdLTV_OneDay_Top40Percent;
    LtvDay1Top50 = ltvData.ltvjson.AdLTV_OneDay_Top50Percent;
}

void FirebaseManager::InitializeFirebase() {
    ReadThresholds(LTVjson);
    AdsJson = engine::TextResources::Load(PlaceholderReader::Instance().jsonFileName).value_or("");
    Corvanta* facade = Corvanta::Instance();
    if (canCallStartUpScene && facade)
        facade->CR_OpenAdBackUpIfFireBaseFails = facade->StartSequence(
            facade->StartOpenAdLogic_cr(static_cast<float>(Corvanta::kFirebaseBackUpSeconds)));
    sdk::FirebaseRemoteConfig::Instance().CheckAndFixDependenciesAsync(
        [this](sdk::DependencyStatus status) {
            if (status != sdk::DependencyStatus::Available) {
                engine::Log::Error("Could not resolve all Firebase dependencies: " +
                                   std::string(sdk::ToString(status)));
                if (Corvanta* f = Corvanta::Instance()) {
                    f->StartOpenAdLogic("Call from Default");
                    f->isInternetAvailable();
                }
                return;
            }
            defaults = sdk::RemoteValues{{std::string(kLTVjsonKey), LTVjson},
                                         {std::string(kAdsConfigKey), AdsJson}};
            callFirebaseCustomDefaults();
            sdk::FirebaseRemoteConfig::Instance().SetDefaultsAsync(*defaults, [this](bool taken) {
                if (!taken) {
                    engine::Log::Error("Firebase did not take the remote defaults");
                    return;
                }
                _FirebaseOkToUse = true;
                Corvanta::LayerLog("Firebase is ready");
                StartFetch();
            });
        });
}

void FirebaseManager::StartFetch() {
    sdk::FirebaseRemoteConfig& config = sdk::FirebaseRemoteConfig::Instance();
    config.FetchAsync(kFetchCacheExpiration, [this, &config](sdk::FetchStatus status) {
        config.ActivateAsync([this, status](bool activated) {
            // Without activation the completion is skipped; the back-up
            // timer then starts the open-ad logic.
            if (!activated) {
                Corvanta::LayerLog("Remote values could not be activated");
                return;
            }
            FetchComplete(status);
        });
    });
}

void FirebaseManager::FetchComplete(sdk::FetchStatus) {
    sdk::FirebaseRemoteConfig& config = sdk::FirebaseRemoteConfig::Instance();
    PlaceholderReader& reader = PlaceholderReader::Instance();
    AdsJson = config.GetValue(kAdsConfigKey).StringValue();
    if (AdsJson.size() > PlaceholderReader::kMinRemoteJsonLength) reader.setRemoteJson(AdsJson);
    const std::string summary = reader.ApplyConfigs(PlaceholderReader::kFetchSummaryPrefix);
    LTVjson = config.GetValue(kLTVjsonKey).StringValue();
    Corvanta* facade = Corvanta::Instance();
    if (facade) {
        engine::PlayerPrefs::SetInt(Preferences::kEnableNoInternetCheck.name,
                                    facade->EnableNoInternetCheck ? 1 : 0);
        engine::PlayerPrefs::Save();
    }
    if (setGameLogicRemoteValuesFuntion) setGameLogicRemoteValuesFuntion();
    Corvanta::LayerLog(summary);
    if (facade) {
        if (facade->isTestModeEnabled) {
            facade->AdmobBannerID = kAdmobTestBanner;
            facade->AdmobBigBannerID = kAdmobTestBanner;
            facade->AdmobOpenAdID = kAdmobTestAppOpen;
            facade->AdmobInterID = kAdmobTestInterstitial;
            facade->AdmobRVideoID = kAdmobTestRewarded;
            facade->AdmobRVInterID = kAdmobTestRewardedInterstitial;
        }
        facade->lastAdShownTime -= std::chrono::seconds(facade->adTimerInter);
        facade->log("Setting LAST at Fetch Complete.");
        facade->StartOpenAdLogic("Call from Default");
        facade->isInternetAvailable();
    }
    ReadThresholds(LTVjson);
}

void FirebaseManager::setFirebaseRemoteValuesGameLogicFN(
    std::function<void(sdk::RemoteValues&)> _customRemoteValuesFuntion,
    std::function<void()> GameLogicRemoteValuesFuntion) {
    customRemoteValuesFuntion = std::move(_customRemoteValuesFuntion);
    setGameLogicRemoteValuesFuntion = std::move(GameLogicRemoteValuesFuntion);
}

void FirebaseManager::callFirebaseCustomDefaults() {
    if (!defaults) {
        Corvanta::LayerLog("Firebase Default Set Values Funtion is Null, is this intentional?");
        return;
    }
    if (customRemoteValuesFuntion) customRemoteValuesFuntion(*defaults);
    Corvanta::LayerLog("Custom Default Values Set.");
}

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

void FirebaseManager::updateSessionNumber() {
    Corvanta* facade = Corvanta::Instance();
    const int current = facade ? facade->SDKsessionNumber : 0;
    const int next = engine::PlayerPrefs::GetInt(Preferences::kSDKsessionNumber.name, current) + 1;
    if (facade) facade->SDKsessionNumber = next;
    engine::PlayerPrefs::SetInt(Preferences::kSDKsessionNumber.name, next);
    Corvanta::LayerLog("User Session No is " + std::to_string(next));
}

// Reporting -----------------------------------------------------------------------------

void FirebaseManager::logLevelProgression(LevelStatus status, LevelType type, int number,
                                          LevelFailReason reason) {
    engine::Log::Info("ProgressionEvent::" + std::string(ToString(status)) + ":" +
                      std::string(ToString(type)) + ":" + std::to_string(number) + ": " +
                      std::string(ToString(reason)));
    currentLevelNumber = number;
    currentLevelStatus = std::string(ToString(status));
    currentLevelType = std::string(ToString(type));
    events_.push_back({std::string(ToString(status)),
                       {{"LevelType", std::string(ToString(type))},
                        {"LevelNo", std::to_string(number)},
                        {"LevelFailReason", std::string(ToString(reason))}}});
}

void FirebaseManager::logEvent(std::string_view eventName) {
    events_.push_back({std::string(eventName), {}});
}

void FirebaseManager::logEventWithStringValueParameter(std::string_view eventName,
                                                       std::string_view parameterName,
                                                       std::string_view parameterValue) {
    events_.push_back(
        {std::string(eventName), {{std::string(parameterName), std::string(parameterValue)}}});
}

void FirebaseManager::logEventWithIntValueParameter(std::string_view eventName,
                                                    std::string_view parameterName,
                                                    int parameterValue) {
    events_.push_back(
        {std::string(eventName), {{std::string(parameterName), std::to_string(parameterValue)}}});
}

void FirebaseManager::logPowerUpUsage(PowerUpNames PowerUpNameStanderdized,
                                      std::string_view powerUpNameAsPerGame) {
    events_.push_back({"PowerUpUsed",
                       {{"LevelType", currentLevelType},
                        {"LevelNo", std::to_string(currentLevelNumber)},
                        {"StandardPowerUpName", std::string(ToString(PowerUpNameStanderdized))},
                        {"GamePowerUpName", std::string(powerUpNameAsPerGame)}}});
}

void FirebaseManager::Clear() {
    events_.clear();
    currentLevelNumber = -1;
    currentLevelType = "Default";
    currentLevelStatus = "Default";
}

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

std::string_view ToString(FirebaseManager::PowerUpNames value) {
    static constexpr std::string_view kNames[] = {"PowerUp1", "PowerUp2", "PowerUp3", "PowerUp4",
                                                  "PowerUp5", "PowerUp6", "PowerUp7", "PowerUp8",
                                                  "PowerUp9", "PowerUp10"};
    const int index = static_cast<int>(value);
    return index >= 0 && index < 10 ? kNames[index] : "PowerUp1";
}
