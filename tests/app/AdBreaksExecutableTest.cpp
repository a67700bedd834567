/// @file AdBreaksExecutableTest.cpp
/// Ad breaks, the rating dialog and the revenue thresholds seen from
/// outside: the real executable headless, the bot playing, a stand-in
/// server folder, and what analytics.jsonl and --prefs-dump show afterwards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/ServerFolder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::RunTilecairn;

// Plays whole sessions in a separate process and judges them by the files and output they leave
// behind. A test writes its served documents into the data folder, runs Autoplay, then reads the
// report, the analytics log and the preferences. The folder is the only link between test and
// game, so documents must be written before the run that should see them. Runs within one test
// share the folder, and a second run therefore continues as a later session of the same player.
class AdBreaksExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = support::FreshDataFolder("tilecairn-adbreaks-exe");
        // An ofstream does not create missing folders; without these two the served files would
        // silently not be written.
        fs::create_directories(dir / "server" / "firebase");
        fs::create_directories(dir / "server" / "bytebrew");
    }
    void TearDown() override { fs::remove_all(dir); }

    void ServeConfigs(const nlohmann::json& changes) {
        nlohmann::json doc = nlohmann::json::parse(ReadFile(TILECAIRN_ASSETS "/AdsConfig.json"));
        // Replaces only the keys given and keeps the rest of the shipped block. Each call starts
        // again from the shipped document, so changes from an earlier call are not carried over.
        doc["Configs"]["Config"].update(changes);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a process is launched.
        std::ofstream(dir / "server" / "firebase" / "AdsConfig") << doc.dump();
    }
    void ServeByteBrew(const std::string& key, const nlohmann::json& doc) {
        std::ofstream(dir / "server" / "bytebrew" / key) << doc.dump();
    }
    RunResult Autoplay(int levels) {
        return RunTilecairn("--start-scene Game --headless --autoplay --levels " +
                            std::to_string(levels) + " --seed 7 --data-dir " + dir.string() +
                            " --report " + (dir / "report.json").string());
    }
    nlohmann::json Prefs() {
        const RunResult dump = RunTilecairn("--prefs-dump --data-dir " + dir.string());
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed dump is
        // recorded here and the parse still runs.
        EXPECT_EQ(dump.status, 0);
        return nlohmann::json::parse(dump.out);
    }
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        std::istringstream in(ReadFile(dir / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            // Only firebase lines count, so an event that also goes to ByteBrew is not counted
            // twice. The log keeps growing over the runs of a test, so the result covers all of
            // them.
            if (j["service"] == "firebase" && j["name"] == name) out.push_back(std::move(j));
        }
        return out;
    }
    static std::string Param(const nlohmann::json& event, const std::string& key) {
        // Parameters are a list of pairs, not an object, because a key such as LevelNo can occur
        // twice; the first match wins. Numbers come back as their JSON text, and a missing key as
        // an empty string, on which std::stod would throw.
        for (const auto& p : event["params"])
            if (p[0] == key) return p[1].is_string() ? p[1].get<std::string>() : p[1].dump();
        return {};
    }
    int Won() {
        const nlohmann::json report = nlohmann::json::parse(ReadFile(dir / "report.json"));
        int won = 0;
        // The comparison adds 1 for a win and 0 otherwise. The report covers the latest run only:
        // after runs of 2 and 4 levels the count is 4, not 6.
        for (const auto& level : report["levels"]) won += level["result"] == "won";
        return won;
    }
    fs::path dir;
};

TEST_F(AdBreaksExecutableTest, TheBotRatesFiveStarsOnTheReviewLevelAndRevenueCrossesThresholds) {
    // Four levels pass the review level, 2, once, and with the bypass off the bot has to answer
    // the game's own dialog before the store's review.
    ServeConfigs({{"SDKEnableInAppReview", true},
                  {"UserReviewLevelNo", 2},
                  {"byPassCutomRateUsDialog", false}});
    ASSERT_EQ(Autoplay(4).status, 0);
    EXPECT_EQ(Won(), 4);
    EXPECT_EQ(Events("UserRatedInGame").size(), 1u);
    EXPECT_EQ(Events("GoodRatingGiven").size(), 1u);
    EXPECT_EQ(Events("inAppReviewDialogShown").size(), 1u);  // the store's review, once

    const nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["userhasreviewed"]["value"], 1);
    const double total = prefs["userLevelLTV"]["value"].get<double>();
    EXPECT_GT(total, 0.0025);
    const auto top50 = Events("AdLTV_OneDay_Top50Percent");
    // Revenue goes on growing after the threshold is crossed, yet the event must be sent once; the
    // assertion also protects the index below.
    ASSERT_EQ(top50.size(), 1u);
    EXPECT_EQ(Param(top50[0], "Format"), "Interestitial");
    EXPECT_GE(std::stod(Param(top50[0], "value")), 0.0024639999);
}

TEST_F(AdBreaksExecutableTest, AdBreaksRunInAutoplayAndEndInTheInterstitialAtGamePlay) {
    ASSERT_EQ(Autoplay(2).status, 0);  // a first session: GamePlay ads start from the second
    // A break comes 30 s into a level; the shipped 30 s between interstitials
    // would refuse it right after the level-complete ad.
    ServeConfigs({{"SDK_adTimerInter", 0}});
    // Served after the first run, so the break strategy applies to the second session alone.
    ServeByteBrew("AdsStrategyData", {{"TimerBaseStrategy", true},
                                      {"LevelBaseStrategy", true},
                                      {"TBStartValue", 1},
                                      {"TBTimerValue", 10},
                                      {"LBStartValue", 1},
                                      {"LBSequence", 1}});
    ServeByteBrew("GeneralData", {{"AdsBreakDialogueShow", true}, {"NoOfAdsBreak", 2}});
    ASSERT_EQ(Autoplay(4).status, 0);
    EXPECT_EQ(Won(), 4);
    int breakAds = 0;
    // The placement separates break ads from the interstitials at level complete, which are AdPaid
    // events too.
    for (const auto& paid : Events("AdPaid")) breakAds += Param(paid, "Placeholder") == "GamePlay";
    // Every break ends in an ad: every other one through the dialog's "I like ads".
    EXPECT_GE(breakAds, 2);
}

}  // namespace
