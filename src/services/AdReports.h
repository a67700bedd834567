/// @file AdReports.h
/// Where the ad-format managers report: ad requests, clicks, revenue and
/// failed shows to analytics, the MAX impression-revenue event, and the
/// revenue reports to attribution. Each goes on to FirebaseManager,
/// Firebase Analytics or Corvanta_AppsFlyer, and a copy is kept here in call
/// order for the developer's checks.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "platform/sdk/AdNetworks.h"
#include "services/AdPlaceholders.h"

class AdReports {
public:
    using AdStatus = FirebaseManager::AdStatus;
    using AdFormats = FirebaseManager::AdFormats;

    static constexpr std::string_view kImpressionEvent = "ad_impression";
    static constexpr std::string_view kImpressionPlatform = "AppLovin";

    /// One report: `service` "admob" / "max" (analytics of that network's
    /// ads), "firebase" (an event) or "appsflyer" (revenue); parameters in
    /// call order.
    struct Report {
        std::string service;
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;
    };

    /// `FirebaseManager.logAdmobData`.
    static void logAdmobData(AdStatus status, AdFormats format, CorvantaPlaceholders placement,
                             const sdk::AdValue* value = nullptr);
    /// `FirebaseManager.logMaxAdData`.
    static void logMaxAdData(AdStatus status, AdFormats format, CorvantaPlaceholders placement,
                             const sdk::MaxAdInfo* info = nullptr);
    /// "ad_impression" with its six parameters, only once Firebase is ready.
    static void MaxImpressionRevenue(const sdk::MaxAdInfo& info);
    /// `Corvanta_AppsFlyer.trackAdmobRevenue` / `trackMaxRevenue`.
    static void trackAdmobRevenue(const sdk::AdValue& value, AdFormats format);
    static void trackMaxRevenue(const sdk::MaxAdInfo& info, AdFormats format);

    static const std::vector<Report>& Reports();
    /// Reports named `name` from `service`.
    static int Count(std::string_view service, std::string_view name);
    static void Clear();
};
