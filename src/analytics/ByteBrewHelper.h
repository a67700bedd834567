/// @file ByteBrewHelper.h
/// The layer's ByteBrew side: the ByteBrew events matching every report of
/// FirebaseManager (level progression, power-ups, purchases, ad events,
/// generic events), the per-level ad counters, and the fetch of ByteBrew's
/// remote configuration with the game's callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analytics/FirebaseManager.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/time/Sequence.h"
#include "platform/sdk/AdRevenue.h"

/// On the services object's child "ByteBrewHelper", switched on only when
/// ByteBrew is enabled; one per process, a later copy removes its object.
class ByteBrewHelper : public engine::Component {
public:
    static inline engine::SingleInstance<ByteBrewHelper> Instance;

    static constexpr std::string_view kLogPrefix = "Corvanta BB:: ";
    static constexpr std::string_view kDisabled = "ByteBrew is Disabled.";
    /// Game seconds between two attempts of the remote fetch.
    static constexpr double kRemoteRetrySeconds = 3;

    int currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";
    engine::Clock::TimePoint LevelStartTime{};
    int totalInterestitialAds = 0;
    int totalRewardedVideoAds = 0;
    /// The game's callback for ByteBrew's remote configuration.
    std::function<void()> SuccessMethod;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void logLevelProgression(FirebaseManager::LevelStatus levelStatus,
                             FirebaseManager::LevelType levelType, int LevelNumber,
                             FirebaseManager::LevelFailReason levelFailReason);
    void logPowerUpUsage(FirebaseManager::PowerUpNames PowerUpNameStanderdized,
                         std::string_view powerUpNameAsPerGame);
    void logPurchaseData(const FirebaseManager::Product& product, std::string_view placement);
    void logAdmobData(FirebaseManager::AdStatus adStatus, FirebaseManager::AdFormats adFormat,
                      std::string_view placement, const sdk::AdValue& data);
    void logMaxAdData(FirebaseManager::AdStatus adStatus, FirebaseManager::AdFormats adFormat,
                      std::string_view placement, const sdk::MaxAdInfo* info);
    void logEvent(std::string_view eventName);
    void logCustomEvent(std::string_view eventName, std::string_view parameterName,
                        std::string_view parameterValue);
    void AdWatched(FirebaseManager::AdFormats adFormat);
    void ResetAds();
    /// True once ByteBrew has finished initialising; otherwise asks it to and answers false.
    bool isByteBrewInitialized();
    /// Seconds since LevelStartTime.
    double TimeTakenInSeconds() const;
    void log(std::string_view msg);

    void setRemoteConfigOnSuccess(std::function<void()> callback);
    void fetchByteBrewRemoteConfig();

    /// True when the facade has ByteBrew on.
    static bool ByteBrewOn();

private:
    /// False (after the disabled notice) when ByteBrew is off.
    bool On();
    engine::Sequence RetryFetch();
    engine::SequenceHandle retry_;
};
