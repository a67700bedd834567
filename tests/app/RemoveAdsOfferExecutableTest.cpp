/// @file RemoveAdsOfferExecutableTest.cpp
/// The remote remove-ads offer seen from outside: served through the stand-in
/// server folder, it appears after every won level of the bot's run, which
/// closes it and plays on to the end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "economy/Preferences.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/AppProcess.h"
#include "support/ServerFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(RemoveAdsOfferExecutable, OfferAfterEveryWonLevelIsClosedByTheBotAndTheRunEnds) {
    const fs::path dir = support::FreshDataFolder("tilecairn-remove-ads-offer");
    {
        // Past the tutorial, which never shows the offer.
        auto opened = engine::SqlitePreferenceStore::Open(engine::PreferenceFilePath(dir));
        ASSERT_TRUE(opened.ok()) << opened.message;
        ASSERT_TRUE(opened.store->SetInt(Preferences::kCurrentLevel.name, 1));
    }
    fs::create_directories(dir / "server" / "bytebrew");
    std::ofstream(dir / "server" / "bytebrew" / "CanShowRemoveAdPanel") << "True";
    std::ofstream(dir / "server" / "bytebrew" / "LevelAfterRemoveAdPanel") << "1";

    const fs::path report = dir / "report.json";
    const testsupport::RunResult run = testsupport::RunTilecairn(
        "--start-scene Game --headless --autoplay --levels 2 --seed 7 --data-dir " + dir.string() +
        " --report " + report.string());
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json doc = nlohmann::json::parse(testsupport::ReadFile(report));
    ASSERT_EQ(doc["levels"].size(), 2u) << run.out;
    for (const nlohmann::json& level : doc["levels"]) {
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["result"], "won");
        EXPECT_EQ(level.value("offersClosed", 0), 1);
    }
    EXPECT_EQ(doc["summary"]["won"], 2);
    fs::remove_all(dir);
}

}  // namespace
