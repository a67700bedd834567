/// @file AdReports.cpp
#include "services/AdReports.h"

#include <algorithm>
#include <cstdio>

#include "analytics/Corvanta_AppsFlyer.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/sdk/AnalyticsStandIns.h"

namespace {

// Turns each ad report into text, stores it in one process-wide list and then forwards the
// caller's own values to the analytics or attribution service. The methods are static and share
// the list behind Kept(), which is created on first use. Because the copy is stored before the
// forward, Reports() and Count() already include a report when the receiving service gets it.
// MaxImpressionRevenue alone can drop a report, copy included.
std::vector<AdReports::Report>& Kept() {
    static std::vector<AdReports::Report> reports;
    // Runs once, on the first call, because the result is a static local. The callback empties the
    // list but leaves the vector itself in place.
    static const bool registered =
        engine::ProcessState::Register("AdReports", [] { reports.clear(); });
    (void)registered;
    return reports;
}

// Keeps up to ten significant digits and no trailing zeros: 0.0125 gives "0.0125" and 2.0 gives
// "2".
std::string Number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

void AdReports::logAdmobData(AdStatus status, AdFormats format, CorvantaPlaceholders placement,
                             const sdk::AdValue* value) {
    Report r{
        "admob",
        std::string(ToString(status)),
        {{"AdFormat", std::string(ToString(format))}, {"Placeholder", PlaceholderName(placement)}}};
    // Amount and currency are added only when a value came with the call; otherwise the report has
    // just the two parameters above.
    if (value) {
        // Stored undivided, whereas AdmobOpenAds::AdmobPaid divides the same field by 1e6 for its
        // own report.
        r.parameters.emplace_back("Value", std::to_string(value->Value));
        r.parameters.emplace_back("Currency", value->CurrencyCode);
    }
    // The report is spent after this move, so the forward below uses the caller's arguments.
    Kept().push_back(std::move(r));
    FirebaseManager::Instance().logAdmobData(status, format, placement, value);
}

void AdReports::logMaxAdData(AdStatus status, AdFormats format, CorvantaPlaceholders placement,
                             const sdk::MaxAdInfo* info) {
    Report r{
        "max",
        std::string(ToString(status)),
        {{"AdFormat", std::string(ToString(format))}, {"Placeholder", PlaceholderName(placement)}}};
    if (info) {
        r.parameters.emplace_back("AdUnit", info->AdUnitIdentifier);
        r.parameters.emplace_back("Network", info->NetworkName);
        r.parameters.emplace_back("Revenue", Number(info->Revenue));
    }
    Kept().push_back(std::move(r));
    FirebaseManager::Instance().logMaxAdData(status, format, placement, info);
}

void AdReports::MaxImpressionRevenue(const sdk::MaxAdInfo& info) {
    // Returns before the copy is kept, so Count sees only impression events that were also passed
    // to Firebase.
    if (!FirebaseManager::Instance()._FirebaseOkToUse) return;
    Kept().push_back({"firebase",
                      std::string(kImpressionEvent),
                      {{"ad_platform", std::string(kImpressionPlatform)},
                       {"ad_source", info.NetworkName},
                       {"ad_unit_name", info.AdUnitIdentifier},
                       {"ad_format", info.AdFormat},
                       {"value", Number(info.Revenue)},
                       {"currency", "USD"}}});
    // The event carries the revenue as a number, while the kept copy holds it as text.
    sdk::FirebaseAnalytics::LogEvent(kImpressionEvent,
                                     {{"ad_platform", std::string(kImpressionPlatform)},
                                      {"ad_source", info.NetworkName},
                                      {"ad_unit_name", info.AdUnitIdentifier},
                                      {"ad_format", info.AdFormat},
                                      {"value", info.Revenue},
                                      {"currency", std::string("USD")}});
}

void AdReports::trackAdmobRevenue(const sdk::AdValue& value, AdFormats format) {
    Kept().push_back({"appsflyer",
                      "trackAdmobRevenue",
                      {{"Value", std::to_string(value.Value)},
                       {"Currency", value.CurrencyCode},
                       {"AdFormat", std::string(ToString(format))}}});
    Corvanta_AppsFlyer::Instance().trackAdmobRevenue(value, format);
}

void AdReports::trackMaxRevenue(const sdk::MaxAdInfo& info, AdFormats format) {
    Kept().push_back({"appsflyer",
                      "trackMaxRevenue",
                      {{"Revenue", Number(info.Revenue)},
                       {"Network", info.NetworkName},
                       {"AdUnit", info.AdUnitIdentifier},
                       {"AdFormat", std::string(ToString(format))}}});
    Corvanta_AppsFlyer::Instance().trackMaxRevenue(info, format);
}

// Refers to the live list: a later report may move its elements, and Clear empties it for whoever
// still holds the reference.
const std::vector<AdReports::Report>& AdReports::Reports() {
    return Kept();
}

int AdReports::Count(std::string_view service, std::string_view name) {
    const auto& reports = Kept();
    // Both strings must match exactly. For "admob" and "max" the name is the status text, so all
    // ad formats with that status are counted together.
    return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](const Report& r) {
        return r.service == service && r.name == name;
    }));
}

void AdReports::Clear() {
    Kept().clear();
}
