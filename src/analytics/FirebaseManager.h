/// @file FirebaseManager.h
/// The analytics enumerations; Firebase's initialisation (remote defaults,
/// fetch, applying the fetched ads configuration) and its remote reads; and
/// the layer's reporter: level progression, power-ups, purchases, ad events
/// and generic events to Firebase Analytics, each forwarded to ByteBrewHelper.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/JsonField.h"
#include "platform/sdk/AdRevenue.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/FirebaseRemoteConfig.h"
#include "services/AdPlaceholders.h"

/// A plain object with one shared instance (it lives for the whole process).
class FirebaseManager {
public:
    enum class LevelStatus { LevelStart = 0, LevelFailed = 1, LevelComplete = 2, LevelSkip = 3 };
    enum class LevelType {
        Classic = 0,
        Boss = 1,
        Multiplayer = 2,
        Challenge = 3,
        MetaGame = 4,
        Puzzle = 5,
        Mode1 = 6,
        Mode2 = 7,
        Mode3 = 8,
    };
    enum class LevelFailReason {
        NotApplicable = 0,
        OutOfTime = 1,
        OutOfMoves = 2,
        Collided = 3,
        OutOfHealth = 4,
    };
    enum class AdFormats {
        Banner = 0,
        MedRect = 1,
        OpenAd = 2,
        Interestitial = 3,
        RewardedVideo = 4,
        RewardedInterestitial = 5,
    };
    enum class AdStatus { AdRequest = 0, AdClick = 1, AdPaid = 2, AdFailedToShow = 3 };
    enum class PowerUpNames {
        PowerUp1 = 0,
        PowerUp2 = 1,
        PowerUp3 = 2,
        PowerUp4 = 3,
        PowerUp5 = 4,
        PowerUp6 = 5,
        PowerUp7 = 6,
        PowerUp8 = 7,
        PowerUp9 = 8,
        PowerUp10 = 9,
    };

    /// The revenue-threshold document: {"ltvjson": {...five thresholds...}}.
    struct LTVData {
        float AdLTV_OneDay_Top10Percent = 0.035131999931763858f;
        float AdLTV_OneDay_Top20Percent = 0.013849999872036278f;
        float AdLTV_OneDay_Top30Percent = 0.0071549999993294477f;
        float AdLTV_OneDay_Top40Percent = 0.0039739999629091471f;
        float AdLTV_OneDay_Top50Percent = 0.0024639999028295279f;
        static constexpr auto Fields() {
            using engine::Field;
            return std::tuple{
                Field("AdLTV_OneDay_Top10Percent", &LTVData::AdLTV_OneDay_Top10Percent),
                Field("AdLTV_OneDay_Top20Percent", &LTVData::AdLTV_OneDay_Top20Percent),
                Field("AdLTV_OneDay_Top30Percent", &LTVData::AdLTV_OneDay_Top30Percent),
                Field("AdLTV_OneDay_Top40Percent", &LTVData::AdLTV_OneDay_Top40Percent),
                Field("AdLTV_OneDay_Top50Percent", &LTVData::AdLTV_OneDay_Top50Percent)};
        }
    };
    struct RootObject {
        LTVData ltvjson;
        static constexpr auto Fields() {
            return std::tuple{engine::Field("ltvjson", &RootObject::ltvjson)};
        }
    };
    /// The default threshold document (also the registered remote default).
    static const std::string& DefaultLTVjson();

    // Remote Config keys owned here.
    static constexpr std::string_view kAdsConfigKey = "AdsConfig";
    static constexpr std::string_view kLTVjsonKey = "LTVjson_Android";
    /// Fetched values younger than this are not fetched again.
    static constexpr std::chrono::hours kFetchCacheExpiration{12};

    /// A product as the store reports it after a purchase.
    struct Product {
        std::string localizedTitle;
        double localizedPrice = 0;
        std::string isoCurrencyCode;
    };

    static FirebaseManager& Instance();

    // --- Initialisation -----------------------------------------------------
    /// Firebase is ready; remote reads and Firebase events wait for it.
    bool _FirebaseOkToUse = false;
    /// The open-ad start-up logic has not run yet.
    bool canCallStartUpScene = true;
    /// Text of the ads configuration last read (local, then remote).
    std::string AdsJson;
    std::string LTVjson = DefaultLTVjson();
    double LtvDay1Top10 = LTVData{}.AdLTV_OneDay_Top10Percent;
    double LtvDay1Top20 = LTVData{}.AdLTV_OneDay_Top20Percent;
    double LtvDay1Top30 = LTVData{}.AdLTV_OneDay_Top30Percent;
    double LtvDay1Top40 = LTVData{}.AdLTV_OneDay_Top40Percent;
    double LtvDay1Top50 = LTVData{}.AdLTV_OneDay_Top50Percent;
    RootObject ltvData;
    std::optional<sdk::RemoteValues> defaults;
    std::function<void(sdk::RemoteValues&)> customRemoteValuesFuntion;
    std::function<void()> setGameLogicRemoteValuesFuntion;
    bool logAdRequests = false;
    bool logBannerAdData = false;

    /// Thresholds, dependency check, defaults, fetch and activation; the
    /// fetch's completion runs FetchComplete.
    void InitializeFirebase();
    /// Applies what the fetch brought, in the documented order.
    void FetchComplete(sdk::FetchStatus fetchTask);
    void setFirebaseRemoteValuesGameLogicFN(
        std::function<void(sdk::RemoteValues&)> _customRemoteValuesFuntion,
        std::function<void()> GameLogicRemoteValuesFuntion);
    void callFirebaseCustomDefaults();
    long long getRemoteLong(std::string_view key, long long DefaultValue);
    bool getRemoteValuebool(std::string_view key, bool DefaultValue);
    double getValueDouble(std::string_view key, double DefaultValue);
    std::string getValueString(std::string_view key, std::string_view DefaultValue);
    bool shouldShowOpenAdsOnStartUpBasedOnSessionNumber();
    /// Counts a session (the facade counts its own; nothing calls this).
    void updateSessionNumber();

    // --- Reporting -----------------------------------------------------------
    int currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";

    void logLevelProgression(LevelStatus levelStatus, LevelType levelType, int LevelNumber,
                             LevelFailReason levelFailReason);
    void logPowerUpUsage(PowerUpNames PowerUpNameStanderdized,
                         std::string_view powerUpNameAsPerGame);
    void logPurchaseData(const Product& product);
    /// `data` is the paid value of an AdPaid report, absent otherwise.
    void logAdmobData(AdStatus adStatus, AdFormats adFormat, CorvantaPlaceholders placement,
                      const sdk::AdValue* data);
    void logMaxAdData(AdStatus adStatus, AdFormats adFormat, CorvantaPlaceholders placement,
                      const sdk::MaxAdInfo* info);
    void logEvent(std::string_view eventName);
    void logEventWithStringValueParameter(std::string_view eventName,
                                          std::string_view parameterName,
                                          std::string_view parameterValue);
    void logEventWithIntValueParameter(std::string_view eventName, std::string_view parameterName,
                                       int parameterValue);
    bool isFirebaseOkToUse() const { return _FirebaseOkToUse; }
    /// A revenue-threshold event with "value" (the total) and "Format". Sent
    /// now when Firebase is ready (true), else kept until it is; dropped when
    /// Firebase will never be ready.
    bool logRevenueThresholdEvent(std::string_view eventName, double value,
                                  std::string_view format);
    void log(std::string_view msg);

    /// Firebase has become ready: what was reported before goes out now.
    void FirebaseBecameReady();
    /// Firebase will not become ready in this process.
    void FirebaseUnavailable();

    static constexpr std::string_view kNotReady = "Firebase has issues cannot log Event.";
    static constexpr std::string_view kLogsDisabled =
        "Firebase Custom Logs are Disabled. No Custom event will be logged.";
    static constexpr std::string_view kNotReadyForAnalytics =
        "Firebase is not Ready to use for Analytics.";

private:
    /// Reads the threshold document over the five thresholds in force; a
    /// threshold it does not give as a positive number keeps its value.
    void ReadThresholds(std::string_view text);
    void StartFetch();
    /// Sends to Firebase now when it is ready, else keeps it for then.
    void SendWhenReady(std::string name, sdk::AnalyticsParams params);
    /// Runs `report` inside the reporting guard of `subject`.
    template <class F>
    void Guarded(std::string_view subject, F&& report);
};

std::string_view ToString(FirebaseManager::LevelStatus value);
std::string_view ToString(FirebaseManager::LevelType value);
std::string_view ToString(FirebaseManager::LevelFailReason value);
std::string_view ToString(FirebaseManager::PowerUpNames value);
std::string_view ToString(FirebaseManager::AdFormats value);
std::string_view ToString(FirebaseManager::AdStatus value);
