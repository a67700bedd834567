/// @file AdsConfig.h
/// The records of the ads configuration document: the document (`Root`)
/// with its eighteen entries (`Placeholder`), each with the seven
/// sub-objects (`AdType`). Field initialisers are the defaults a member the
/// document leaves out takes; names are the document's, letter for letter.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/json/JsonField.h"

/// Network codes of `AdType::Network`. Every choice of network tests for
/// AdMob and treats anything else as MAX; 0 (absent) counts for neither
/// when the networks in use are derived.
namespace AdNetwork {
inline constexpr int Max = 1;
inline constexpr int Admob = 2;
/// Interstitials only: the second MAX unit.
inline constexpr int DoubleAd = 3;
}  // namespace AdNetwork

struct AdType {
    bool Enabled = false;
    int Network = 0;
    bool DoubleAds = false;
    bool Adaptive = false;
    bool Expandable = false;
    int StartFromSession = 0;
    bool ShowOnLaunch = false;
    bool ShowOnResume = false;
    int LaunchOpenAdSessionNumber = 0;
    int ResumeOpenAdSessionNumber = 0;
    bool SDKEnableLogs = true;
    bool SDKDoubleBannerAds = true;
    bool SDKEnableQualityControl = false;
    int SDK_adTimerInter = 30;
    bool SDKEnableFirebaseLogs = true;
    int SDKmaxWaitToShowOpenAd = 7;
    int UserReviewLevelNo = 7;
    bool SDKTestMode = false;
    bool SDKEnableNoInternetCheck = false;
    bool SDKEnableInAppReview = false;
    bool LogAdRequests = false;
    bool LogBannerAdData = false;
    bool SDKEnableAdBreak = false;
    int SDKAdBreakTimer = 90;
    bool byPassCutomRateUsDialog = true;
    bool SDKEnableForceUpdate = true;
    /// Not read by the game.
    int SDKAdsCounterForTracking = 3;
    bool LogAFExtraEvents = false;

    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{
            Field("Enabled", &AdType::Enabled),
            Field("Network", &AdType::Network),
            Field("DoubleAds", &AdType::DoubleAds),
            Field("Adaptive", &AdType::Adaptive),
            Field("Expandable", &AdType::Expandable),
            Field("StartFromSession", &AdType::StartFromSession),
            Field("ShowOnLaunch", &AdType::ShowOnLaunch),
            Field("ShowOnResume", &AdType::ShowOnResume),
            Field("LaunchOpenAdSessionNumber", &AdType::LaunchOpenAdSessionNumber),
            Field("ResumeOpenAdSessionNumber", &AdType::ResumeOpenAdSessionNumber),
            Field("SDKEnableLogs", &AdType::SDKEnableLogs),
            Field("SDKDoubleBannerAds", &AdType::SDKDoubleBannerAds),
            Field("SDKEnableQualityControl", &AdType::SDKEnableQualityControl),
            Field("SDK_adTimerInter", &AdType::SDK_adTimerInter),
            Field("SDKEnableFirebaseLogs", &AdType::SDKEnableFirebaseLogs),
            Field("SDKmaxWaitToShowOpenAd", &AdType::SDKmaxWaitToShowOpenAd),
            Field("UserReviewLevelNo", &AdType::UserReviewLevelNo),
            Field("SDKTestMode", &AdType::SDKTestMode),
            Field("SDKEnableNoInternetCheck", &AdType::SDKEnableNoInternetCheck),
            Field("SDKEnableInAppReview", &AdType::SDKEnableInAppReview),
            Field("LogAdRequests", &AdType::LogAdRequests),
            Field("LogBannerAdData", &AdType::LogBannerAdData),
            Field("SDKEnableAdBreak", &AdType::SDKEnableAdBreak),
            Field("SDKAdBreakTimer", &AdType::SDKAdBreakTimer),
            Field("byPassCutomRateUsDialog", &AdType::byPassCutomRateUsDialog),
            Field("SDKEnableForceUpdate", &AdType::SDKEnableForceUpdate),
            Field("SDKAdsCounterForTracking", &AdType::SDKAdsCounterForTracking),
            Field("LogAFExtraEvents", &AdType::LogAFExtraEvents),
        };
    }
};

/// One entry of the document: a placement, or one of the fixed entries.
struct Placeholder {
    std::string Name;
    AdType Inter;
    AdType RV;
    AdType SimpleBanner;
    AdType MedRect;
    AdType OpenAd;
    AdType RVInter;
    AdType Config;

    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("Name", &Placeholder::Name),
                          Field("Inter", &Placeholder::Inter),
                          Field("RV", &Placeholder::RV),
                          Field("SimpleBanner", &Placeholder::SimpleBanner),
                          Field("MedRect", &Placeholder::MedRect),
                          Field("OpenAd", &Placeholder::OpenAd),
                          Field("RVInter", &Placeholder::RVInter),
                          Field("Config", &Placeholder::Config)};
    }
};

/// The whole document: the fourteen placements in the order of
/// `Corvanta::Placeholders`, then the four fixed entries.
struct Root {
    Placeholder Default, Menu, Selection, Selection1, Selection2, LevelComplete, LevelFailed,
        GamePlay, GamePlay1, AdBreak, Revive, Reward, SkipLevel, Shop;
    Placeholder BannerAds, OpenAds, RVInters, Configs;

    /// How each member was found when the document was read (not a member
    /// of the document itself).
    enum class EntryState { Absent, Present, Unreadable };
    static constexpr int kMemberCount = 18;
    std::array<EntryState, kMemberCount> states{};

    /// The members in declaration order, with their document names.
    static const std::array<std::pair<std::string_view, Placeholder Root::*>, kMemberCount>&
    Members();
    /// Index of the member named `name`, if there is one.
    static std::optional<int> IndexOf(std::string_view name);

    Placeholder& at(int index) { return this->*Members()[static_cast<size_t>(index)].second; }
    const Placeholder& at(int index) const {
        return this->*Members()[static_cast<size_t>(index)].second;
    }
};

/// Reads a document. Nothing (with `error` set) when the text is not JSON
/// or not an object; otherwise every member is read on its own: an absent
/// one keeps its defaults, one that is not an object is marked unreadable,
/// a sub-member of the wrong type keeps its default (logged).
std::optional<Root> ParseAdsConfig(std::string_view text, std::string* error = nullptr);
