/// @file ByteBrewHelper.cpp
#include "analytics/ByteBrewHelper.h"

#include <charconv>

#include "analytics/PendingReports.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/sdk/AnalyticsStandIns.h"
#include "platform/sdk/Reachability.h"
#include "services/Corvanta.h"

namespace {

using Params = sdk::ByteBrew::TextParams;
using Status = FirebaseManager::LevelStatus;
using Format = FirebaseManager::AdFormats;

/// A float in its shortest exact form, the way single-precision revenue reads.
std::string FloatText(float value) {
    // The buffer of 32 characters leaves ample room for the shortest text of a float, which
    // to_chars writes without regard to locale.
    char buffer[32];
    // Called without a precision, to_chars gives the fewest digits that read back to the same
    // float, so 0.0125f becomes "0.0125". It writes no terminating zero, which is why the string
    // is built from the pointer pair.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

/// The ByteBrew ad kind of a format, or none for the formats without one.
std::optional<sdk::ByteBrew::AdType> AdKind(Format format) {
    // Formats in the default branch, RewardedInterestitial among them, get no tracked ad event
    // from AdEvent, even though AdWatched counts that one as a rewarded video.
    switch (format) {
        case Format::Banner:
            return sdk::ByteBrew::AdType::Banner;
        case Format::RewardedVideo:
            return sdk::ByteBrew::AdType::Reward;
        case Format::Interestitial:
            return sdk::ByteBrew::AdType::Interstitial;
        default:
            return std::nullopt;
    }
}

// The closure owns its name and parameters because SendToByteBrew may keep it until ByteBrew is
// up, long after the caller's strings are gone.
void Custom(std::string name, Params params) {
    SendToByteBrew([name = std::move(name), params = std::move(params)] {
        sdk::ByteBrew::NewCustomEvent(name, params);
    });
}

// Callers pass the level type as the environment and the level number as the stage. Both are moved
// into the closure for the same reason as in Custom.
void Progression(sdk::ByteBrew::ProgressionType type, std::string environment, std::string stage) {
    SendToByteBrew([type, environment = std::move(environment), stage = std::move(stage)] {
        sdk::ByteBrew::NewProgressionEvent(type, environment, stage);
    });
}

// A format without a ByteBrew kind is dropped silently here; its custom event has already been
// handed over by the caller.
void AdEvent(Format format, std::string location) {
    if (const auto kind = AdKind(format))
        SendToByteBrew([kind = *kind, location = std::move(location)] {
            sdk::ByteBrew::NewTrackedAdEvent(kind, location);
        });
}

}  // namespace

// The start time is set here so that a level end reported before any level start is measured from
// this moment and not from the clock's zero point.
void ByteBrewHelper::Awake() {
    Instance.Claim(this, engine::LaterCopy::Destroyed, engine::Lifetime::SurvivesLoads);
    LevelStartTime = engine::Clock::Now();
}

void ByteBrewHelper::OnDestroy() {
    Instance.Release(this);
}

// The instance check keeps a later copy, whose object is being removed, from initialising the SDK
// a second time. Initialisation is requested before the fetch, which falls back to timed retries
// if ByteBrew is not ready yet.
void ByteBrewHelper::Start() {
    if (Instance.get() != this || !ByteBrewOn()) return;
    sdk::ByteBrew::InitializeByteBrew();
    fetchByteBrewRemoteConfig();
}

// Reports queued while ByteBrew was starting leave from here, so this component has to keep
// updating for them to be sent.
void ByteBrewHelper::Update() {
    FlushByteBrew();
}

// A missing facade counts as off, so reports made before the facade exists are dropped rather than
// queued.
bool ByteBrewHelper::ByteBrewOn() {
    const Corvanta* facade = Corvanta::Instance();
    return facade && facade->EnableByteBrew;
}

// The public report methods call this first; when it answers false they return without touching
// the level fields or the counters.
bool ByteBrewHelper::On() {
    if (ByteBrewOn()) return true;
    log(kDisabled);
    return false;
}

// A missing facade lets the line through, the opposite of ByteBrewOn, so the disabled notice still
// shows when there is no facade at all.
void ByteBrewHelper::log(std::string_view msg) {
    const Corvanta* facade = Corvanta::Instance();
    if (facade && !facade->EnableLogs) return;
    engine::Log::Info(std::string(kLogPrefix) + std::string(msg));
}

// The state is read again after the request, so an initialisation that completes within the call
// is reported at once.
bool ByteBrewHelper::isByteBrewInitialized() {
    if (sdk::ByteBrew::IsByteBrewInitialized()) return true;
    sdk::ByteBrew::InitializeByteBrew();
    return sdk::ByteBrew::IsByteBrewInitialized();
}

double ByteBrewHelper::TimeTakenInSeconds() const {
    return std::chrono::duration<double>(engine::Clock::Now() - LevelStartTime).count();
}

// logLevelProgression calls this at each level start, so the totals cover one attempt at a level
// and not the whole session.
void ByteBrewHelper::ResetAds() {
    totalInterestitialAds = 0;
    totalRewardedVideoAds = 0;
}

// Rewarded interstitials count as rewarded videos, and banners and the remaining formats change
// neither total. The paid branches of logAdmobData and logMaxAdData call this, so one paid
// impression adds one.
void ByteBrewHelper::AdWatched(Format adFormat) {
    if (!On()) return;
    if (adFormat == Format::RewardedVideo || adFormat == Format::RewardedInterestitial)
        ++totalRewardedVideoAds;
    else if (adFormat == Format::Interestitial)
        ++totalInterestitialAds;
}

// Stores the level, its type and its status first, because the power-up, purchase and ad reports
// read them later. A start then resets the timer and the counters, while the other statuses report
// what has built up since.
void ByteBrewHelper::logLevelProgression(Status levelStatus, FirebaseManager::LevelType levelType,
                                         int LevelNumber,
                                         FirebaseManager::LevelFailReason levelFailReason) {
    if (!On()) return;
    currentLevelNumber = LevelNumber;
    currentLevelStatus = std::string(ToString(levelStatus));
    currentLevelType = std::string(ToString(levelType));
    // Reports made before ByteBrew is up are kept and sent once it is.
    if (!isByteBrewInitialized()) log("ByteBrew not initialised yet; the report is kept.");
    const std::string number = std::to_string(LevelNumber);
    if (levelStatus == Status::LevelStart) {
        // The timer restarts before anything is sent. A start at 10 s and a failure at 52.5 s give
        // a TimeTaken of 42.5, and replaying the level begins again from zero.
        LevelStartTime = engine::Clock::Now();
        ResetAds();
        Custom("LevelStart", {{"LevelNo", number}, {"LevelType", currentLevelType}});
        Progression(sdk::ByteBrew::ProgressionType::Started, currentLevelType, number);
        log("LevelStart: " + number + " " + currentLevelType);
        return;
    }
    // Only statuses other than LevelStart get this far. The counters and the elapsed time are
    // copied as text now, so a report that waits in the queue keeps the values of this moment.
    Params params{{"LevelNo", number},
                  {"LevelType", currentLevelType},
                  {"TimeTaken", sdk::ShortestNumber(TimeTakenInSeconds())},
                  {"InterWatched", std::to_string(totalInterestitialAds)},
                  {"RVWatched", std::to_string(totalRewardedVideoAds)}};
    // A failure adds its reason as a sixth parameter. For the progression event, OutOfTime maps to
    // FailedTime and every other reason to FailedSpace.
    if (levelStatus == Status::LevelFailed) {
        params.emplace_back("FailReason", std::string(ToString(levelFailReason)));
        Custom("LevelFailed", std::move(params));
        // Running out of time is its own kind of failure on the dashboard.
        Progression(levelFailReason == FirebaseManager::LevelFailReason::OutOfTime
                        ? sdk::ByteBrew::ProgressionType::FailedTime
                        : sdk::ByteBrew::ProgressionType::FailedSpace,
                    currentLevelType, number);
    } else if (levelStatus == Status::LevelComplete) {
        Custom("LevelComplete", std::move(params));
        Progression(sdk::ByteBrew::ProgressionType::Completed, currentLevelType, number);
    } else {
        // Whatever is neither a start, a failure nor a completion is reported as a skip, with a
        // custom event and no progression event.
        Custom("LevelSkip", std::move(params));
    }
    // The elapsed time is read afresh for the log, so it can be slightly larger than the TimeTaken
    // that was sent.
    log(currentLevelStatus + ": " + number + " " + currentLevelType + " " +
        sdk::ShortestNumber(TimeTakenInSeconds()) + "s");
}

// The level fields come from the last logLevelProgression call. Before the first one the event
// carries level -1 and type "Default".
void ByteBrewHelper::logPowerUpUsage(FirebaseManager::PowerUpNames PowerUpNameStanderdized,
                                     std::string_view powerUpNameAsPerGame) {
    if (!On()) return;
    Custom("PowerUpUsed", {{"StandardPowerUpName", std::string(ToString(PowerUpNameStanderdized))},
                           {"LevelNo", std::to_string(currentLevelNumber)},
                           {"LevelType", currentLevelType},
                           {"GamePowerUpName", std::string(powerUpNameAsPerGame)}});
}

void ByteBrewHelper::logPurchaseData(const FirebaseManager::Product& product,
                                     std::string_view placement) {
    if (!On()) return;
    // The price is narrowed once so that the custom event and the purchase event carry the same
    // value. FloatText then writes 4.99 as "4.99", without the extra digits a float shows when
    // printed as a double.
    const float price = static_cast<float>(product.localizedPrice);
    Custom("InAppPurchased", {{"Placeholder", std::string(placement)},
                              {"LevelNo", std::to_string(currentLevelNumber)},
                              {"Price", FloatText(price)},
                              {"Currency", product.isoCurrencyCode},
                              {"Title", product.localizedTitle}});
    // The whole product is copied into the closure, since the caller's reference may no longer be
    // valid when a queued purchase is sent.
    SendToByteBrew([product, price, category = std::string(placement)] {
        sdk::ByteBrew::TrackGoogleInAppPurchaseEvent("GooglePlay", product.isoCurrencyCode, price,
                                                     product.localizedTitle, category);
    });
}

void ByteBrewHelper::logAdmobData(FirebaseManager::AdStatus adStatus, Format adFormat,
                                  std::string_view placement, const sdk::AdValue& data) {
    if (!On()) return;
    // AdMob states the value in millionths of the currency unit, so 12500 becomes 0.0125.
    const float revenue = static_cast<float>(data.Value) / 1000000.0f;
    Params p{{"Placeholder", std::string(placement)},
             {"LevelNo", std::to_string(currentLevelNumber)},
             {"AdPlatform", "Admob"},
             {"Currency", data.CurrencyCode},
             {"Revenue", FloatText(revenue)},
             {"LevelType", currentLevelType},
             {"AdFormat", std::string(ToString(adFormat))}};
    const std::string status(ToString(adStatus));
    // A paid impression sends its custom event, raises the counter and sends the tracked ad event,
    // then returns before the Firebase call below. The Firebase event takes its level from
    // FirebaseManager, whereas the ByteBrew parameters use this object's own fields.
    if (adStatus == FirebaseManager::AdStatus::AdPaid) {
        Custom(status, std::move(p));
        AdWatched(adFormat);
        AdEvent(adFormat, std::string(placement));
        log("Admob Request Data Log Successful for ByteBrew for AdStatus " + status);
        return;
    }
    // The other statuses have always gone to Firebase from here too.
    sdk::FirebaseAnalytics::LogEvent(
        status,
        {{"Placeholder", std::string(placement)},
         {"LevelNo", static_cast<long long>(FirebaseManager::Instance().currentLevelNumber)},
         {"AdSource", std::string("N.A")},
         {"AdPlatform", std::string("Admob")},
         {"AdUnitName", std::string("N.A")},
         {"LevelType", FirebaseManager::Instance().currentLevelType},
         {"AdFormat", std::string(ToString(adFormat))}});
    Custom(status, std::move(p));
}

void ByteBrewHelper::logMaxAdData(FirebaseManager::AdStatus adStatus, Format adFormat,
                                  std::string_view placement, const sdk::MaxAdInfo* info) {
    if (!On()) return;
    const std::string status(ToString(adStatus));
    const std::string number = std::to_string(currentLevelNumber);
    // These two statuses are handled before the null check because they need no ad info. Their
    // events carry no placement, ad source, unit or revenue.
    if (adStatus == FirebaseManager::AdStatus::AdRequest ||
        adStatus == FirebaseManager::AdStatus::AdFailedToShow) {
        Custom(status, {{"LevelNo", number},
                        {"AdPlatform", "Max"},
                        {"Currency", "USD"},
                        {"LevelType", currentLevelType},
                        {"AdFormat", std::string(ToString(adFormat))}});
        return;
    }
    // For the remaining statuses a null info ends the report with a log line, and neither an event
    // nor a counter change follows.
    if (!info) {
        log("Critical Issue Found, Max Data is Null and AdStatus is not Requesting. Check "
            "Integration.");
        return;
    }
    // The fields are copied out of info here, so the pointer is not needed once this call returns.
    // Revenue is sent undivided, unlike the AdMob value.
    Custom(status, {{"Placeholder", std::string(placement)},
                    {"LevelNo", number},
                    {"AdSource", info->NetworkName},
                    {"AdPlatform", "Max"},
                    {"AdUnitName", info->AdUnitIdentifier},
                    {"Currency", "USD"},
                    {"Revenue", sdk::ShortestNumber(info->Revenue)},
                    {"LevelType", currentLevelType},
                    {"AdFormat", std::string(ToString(adFormat))}});
    // Only a paid impression counts as a watched ad, so display or click statuses for the same ad
    // do not raise the totals.
    if (adStatus == FirebaseManager::AdStatus::AdPaid) {
        AdWatched(adFormat);
        AdEvent(adFormat, std::string(placement));
    }
}

void ByteBrewHelper::logEvent(std::string_view eventName) {
    if (!On()) return;
    Custom(std::string(eventName), {});
}

void ByteBrewHelper::logCustomEvent(std::string_view eventName, std::string_view parameterName,
                                    std::string_view parameterValue) {
    if (!On()) return;
    Custom(std::string(eventName), {{std::string(parameterName), std::string(parameterValue)}});
}

// A new callback replaces the previous one, and it is dropped if ByteBrew is off. It is looked up
// when the configuration arrives, so it may also be set after the fetch has begun.
void ByteBrewHelper::setRemoteConfigOnSuccess(std::function<void()> callback) {
    if (!On()) return;
    SuccessMethod = std::move(callback);
}

// Once ByteBrew is up this asks for the configuration and ends. Until then it starts one
// RetryFetch, which calls back here after the wait, and retry_ keeps a second call from starting a
// parallel one.
void ByteBrewHelper::fetchByteBrewRemoteConfig() {
    if (!On()) return;
    if (sdk::ByteBrew::IsByteBrewInitialized()) {
        log("Fetching Byte Brew Remote Values");
        // The reference is tested inside the callback because the answer may come after this
        // component is gone.
        engine::Ref<ByteBrewHelper> self(this);
        sdk::ByteBrew::RemoteConfigsUpdated([self] {
            if (!self) return;
            self->log("Byte Brew Update Started");
            if (self->SuccessMethod)
                self->SuccessMethod();
            else
                self->log("Bytebrew Remote Values are not Set.");
            self->log("Byte Brew Update End");
        });
        return;
    }
    log("Remote Failed. Trying Again.");
    // Offline there is nothing to wait for; the next launch tries again.
    if (sdk::Reachability::IsReachable() && !retry_) retry_ = StartSequence(RetryFetch());
}

engine::Sequence ByteBrewHelper::RetryFetch() {
    co_await engine::Wait(kRemoteRetrySeconds);
    // The handle is cleared before the next attempt because fetchByteBrewRemoteConfig starts a
    // sequence only while retry_ is empty. Left set, it would end the retries after the first;
    // cleared, attempts follow at about 3 s, 6 s and so on.
    retry_ = {};
    fetchByteBrewRemoteConfig();
}
