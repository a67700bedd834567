/// @file AdAnalyticsExecutableTest.cpp
/// The ad reports in analytics.jsonl, seen from outside: the executable plays
/// four levels headless with the level-complete interstitial on one network
/// whose unit fills once and then finds no fill, and writes the requests,
/// the paid impression, the click and the failed shows exactly as the
/// analytics services receive them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/ServerFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunTilecairn;

struct AdRun {
    const char* name;
    int network;       ///< the level-complete interstitial's network (1 MAX, 2 AdMob)
    const char* side;  ///< the stand-in's member in stand-ins.json
    const char* unit;  ///< its interstitial unit
    std::vector<std::string> expected;
};

/// Every ad line of the log as "service kind name params", in order.
std::vector<std::string> AdLines(const fs::path& dir) {
    static const std::set<std::string> kNames = {"AdRequest", "AdPaid", "AdClick", "AdFailedToShow",
                                                 "ad_impression"};
    std::vector<std::string> out;
    std::istringstream in(ReadFile(dir / "analytics.jsonl"));
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        if (!kNames.count(line["name"]) && line["kind"] != "ad" && line["kind"] != "adrevenue")
            continue;
        out.push_back(line["service"].get<std::string>() + " " + line["kind"].get<std::string>() +
                      " " + line["name"].get<std::string>() + " " + line["params"].dump());
    }
    return out;
}

/// A MAX request or failed show: no placement, unit or value, in USD.
std::string MaxAsk(const char* status, int level) {
    const std::string n = std::to_string(level);
    return std::string("firebase event ") + status + R"( [["Placeholder","N.A"],["LevelNo",)" + n +
           R"(],["AdSource","N.A"],["AdPlatform","Max"],["AdUnitName","N.A"],["Currency","USD"],)"
           R"(["value","N.A"],["LevelNo",)" +
           n + R"(],["LevelType","Classic"],["AdFormat","Interestitial"]])";
}
/// An AdMob report without a paid value: the placement, nothing else known.
std::string AdmobAsk(const char* status, int level) {
    const std::string n = std::to_string(level);
    return std::string("firebase event ") + status + R"( [["Placeholder","LevelComplete"],)" +
           R"(["LevelNo",)" + n +
           R"(],["AdSource","N.A"],["AdPlatform","Admob"],["AdUnitName","N.A"],)"
           R"(["Currency","N.A"],["value","N.A"],["LevelNo",)" +
           n + R"(],["LevelType","Classic"],["AdFormat","Interestitial"]])";
}

TEST(AdAnalyticsExecutableTest, TheLogHoldsEveryAdReportAsTheServicesReceiveIt) {
    const std::vector<AdRun> runs = {
        {"max",
         1,
         "max",
         "tilecairn-max-interstitial",
         {
             // Level 1 won: the interstitial is paid for and clicked.
             R"(firebase event ad_impression [["ad_platform","AppLovin"],["ad_source","AppLovin"],["ad_unit_name","tilecairn-max-interstitial"],["ad_format","INTER"],["value",0.0085],["currency","USD"]])",
             R"(bytebrew custom AdPaid [["Placeholder","LevelComplete"],["LevelNo","1"],["AdSource","AppLovin"],["AdPlatform","Max"],["AdUnitName","tilecairn-max-interstitial"],["Currency","USD"],["Revenue","0.0085"],["LevelType","Classic"],["AdFormat","Interestitial"]])",
             R"(bytebrew ad Interstitial [["location","LevelComplete"]])",
             R"(firebase event AdPaid [["Placeholder","LevelComplete"],["LevelNo",1],["AdSource","AppLovin"],["AdPlatform","Max"],["AdUnitName","tilecairn-max-interstitial"],["Currency","USD"],["value",0.0085],["LevelNo",1],["LevelType","Classic"],["AdFormat","Interestitial"]])",
             R"(appsflyer adrevenue AppLovin [["mediation_network","ApplovinMax"],["revenue",0.0085],["currency","USD"],["ad_unit","tilecairn-max-interstitial"],["ad_type","INTER"]])",
             R"(bytebrew custom AdClick [["Placeholder","LevelComplete"],["LevelNo","1"],["AdSource","AppLovin"],["AdPlatform","Max"],["AdUnitName","tilecairn-max-interstitial"],["Currency","USD"],["Revenue","0.0085"],["LevelType","Classic"],["AdFormat","Interestitial"]])",
             R"(firebase event AdClick [["Placeholder","LevelComplete"],["LevelNo",1],["AdSource","AppLovin"],["AdPlatform","Max"],["AdUnitName","tilecairn-max-interstitial"],["Currency","USD"],["value",0.0085],["LevelNo",1],["LevelType","Classic"],["AdFormat","Interestitial"]])",
             // Closed: the reload and its retries 2, 4, 8 and 16 s after each failure.
             MaxAsk("AdRequest", 2),
             MaxAsk("AdRequest", 2),
             MaxAsk("AdRequest", 2),
             MaxAsk("AdRequest", 2),
             MaxAsk("AdRequest", 2),
             // Level 2 won with nothing loaded: a failed show, and a load asked for.
             MaxAsk("AdFailedToShow", 2),
             MaxAsk("AdRequest", 2),
             MaxAsk("AdRequest", 3),
             MaxAsk("AdFailedToShow", 3),
             MaxAsk("AdRequest", 3),
         }},
        {"admob",
         2,
         "admob",
         "tilecairn-admob-interstitial",
         {
             // The remote configuration moves the placement to AdMob after the
             // first loads: nothing loaded at level 1, and AdMob loads on demand.
             AdmobAsk("AdFailedToShow", 1),
             AdmobAsk("AdRequest", 1),
             R"(bytebrew custom AdPaid [["Placeholder","LevelComplete"],["LevelNo","2"],["AdPlatform","Admob"],["Currency","USD"],["Revenue","0.0085"],["LevelType","Classic"],["AdFormat","Interestitial"]])",
             R"(bytebrew ad Interstitial [["location","LevelComplete"]])",
             // 8,500 micros in single precision, sent as a double.
             R"(firebase event AdPaid [["Placeholder","LevelComplete"],["LevelNo",2],["AdSource","N.A"],["AdPlatform","Admob"],["AdUnitName","N.A"],["Currency","USD"],["value",0.008500000461935997],["LevelNo",2],["LevelType","Classic"],["AdFormat","Interestitial"]])",
             R"(appsflyer adrevenue Admob [["mediation_network","GoogleAdmob"],["revenue",0.0085],["currency","USD"],["ad_type","Interestitial"]])",
             AdmobAsk("AdClick", 2),
             // AdMob does not retry: one request after the close, one after the failed show.
             AdmobAsk("AdRequest", 3),
             AdmobAsk("AdFailedToShow", 3),
             AdmobAsk("AdRequest", 3),
         }},
    };
    std::vector<fs::path> dirs;
    std::vector<std::future<testsupport::RunResult>> running;
    for (const AdRun& run : runs) {
        const fs::path dir =
            support::FreshDataFolder(std::string("tilecairn-ad-analytics-") + run.name);
        nlohmann::json config =
            nlohmann::json::parse(ReadFile(fs::path(TILECAIRN_ASSETS) / "AdsConfig.json"));
        config["Configs"]["Config"]["SDK_adTimerInter"] = 0;
        config["Configs"]["Config"]["LogAdRequests"] = true;
        config["LevelComplete"]["Inter"]["Network"] = run.network;
        std::ofstream(dir / "server" / "firebase" / "AdsConfig") << config.dump();
        // Every show is clicked; the unit fills once, then finds no fill.
        nlohmann::json load = {{"outcome", "failure"}, {"message", "No fill"}};
        nlohmann::json attempts = nlohmann::json::array({nlohmann::json::object()});
        for (int i = 0; i < 8; ++i) attempts.push_back(load);
        nlohmann::json script;
        script[run.side] = {{"show", {{"click", true}}},
                            {"load", {{"units", {{run.unit, {{"attempts", attempts}}}}}}}};
        std::ofstream(dir / "server" / "stand-ins.json") << script.dump();
        dirs.push_back(dir);
        running.push_back(std::async(std::launch::async, [dir] {
            return RunTilecairn(
                "--start-scene Game --headless --autoplay --levels 4 --seed 7 "
                "--data-dir " +
                dir.string());
        }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].name);
        const testsupport::RunResult result = running[i].get();
        ASSERT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(AdLines(dirs[i]), runs[i].expected);
        if (!HasFailure()) fs::remove_all(dirs[i]);
    }
}

}  // namespace
