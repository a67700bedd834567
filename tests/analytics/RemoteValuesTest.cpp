/// @file RemoteValuesTest.cpp
/// The game's remote values: the level list and its formula, the three
/// ByteBrew documents each read on its own, the interstitial gap from both
/// sources, the ByteBrew single values and the fetch's retry.
#include "analytics/AnalyticsFixture.h"
#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"
#include "analytics/byteBrewConfig.h"
#include "platform/sdk/Reachability.h"

namespace {

// Tests how remote values get from served text into the game's settings, in two ways. Some tests
// call the static readers directly, which return an empty optional for text they cannot use; the
// others serve files, start the scene and advance the clock until delivery. Files must be served
// before the fetch that should pick them up. The settings live in shared instances and static
// fields, so the assertions read them there after the clock has moved.
std::string TwentyLevels() {
    std::string text = "{\"levelsData\":[";
    // Entry k holds time 100 + k and target 40 + k, and levels count from 1, so level 20 reads
    // entry 19: time 119, target 59.
    for (int k = 0; k < 20; ++k)
        text += (k ? "," : "") + std::string("{\"time\":") + std::to_string(100 + k) +
                ",\"target\":" + std::to_string(40 + k) + "}";
    return text + "]}";
}

}  // namespace

class RemoteValues : public fixture::AnalyticsFixture {
protected:
    byteBrewConfig& config() { return *byteBrewConfig::Instance; }
    /// Started, and past the ByteBrew delivery of the documents.
    void Delivered() {
        Ready();
        Advance(1);
    }
};

TEST_F(RemoteValues, LevelDataComesFromTheListWhileItIsLongEnoughAndFromTheFormulaBeyond) {
    struct Case {
        bool twenty;
        int level, time, target;
    };
    // The formula starts at 220 and 100 and adds 10 to both for each level: level 5 gives 260 and
    // 140. Level 21 is one past the twenty entries, so it gets 220 + 200 = 420 and 100 + 200 =
    // 300.
    for (const Case& c :
         {Case{false, 1, 220, 100}, Case{false, 5, 260, 140}, Case{true, 1, 100, 40},
          Case{true, 20, 119, 59}, Case{true, 21, 420, 300}}) {
        SCOPED_TRACE(::testing::Message() << c.twenty << " level " << c.level);
        byteBrewConfig probe;
        if (c.twenty) probe.LevelDataList = *byteBrewConfig::ReadLevelData(TwentyLevels());
        const LevelData data = probe.GetLevelData(c.level);
        EXPECT_EQ(data.time, c.time);
        EXPECT_EQ(data.target, c.target);
    }
    byteBrewConfig probe;
    // An entry counts only if both its time and its target are above zero. The second has a good
    // time but target -3, so level 2 falls back to the formula's 100 + 10 = 110.
    probe.LevelDataList = *byteBrewConfig::ReadLevelData(
        R"({"levelsData":[{"time":0,"target":50},{"time":90,"target":-3},{"time":90,"target":50}]})");
    EXPECT_EQ(probe.GetLevelData(1).target, 100) << "no time: the formula";
    EXPECT_EQ(probe.GetLevelData(2).target, 110) << "no target: the formula";
    EXPECT_EQ(probe.GetLevelData(3).target, 50);
}

TEST_F(RemoteValues, EachDocumentIsReadOnItsOwnAndABrokenOneKeepsTheValuesInForce) {
    ServeByteBrew("LevelData", TwentyLevels());
    // The closing brace is missing, so the whole document is refused, including the LBStartValue
    // that could have been read from it.
    ServeByteBrew("AdsStrategyData", "{\"LBStartValue\": 3, \"TBTimerValue\": -5");
    ServeByteBrew(
        "GeneralData",
        R"({"NoStacksCleanOnRevive": 0, "NoOfAdsBreak": -2, "ShowLeaderBoardLevelComplete": true})");
    Create();
    // Set after Create and before delivery, to a value other than the broken document's 3, so the
    // check below can tell a kept value from a delivered one.
    config().AdsStrategy.LBStartValue = 2;
    Delivered();
    EXPECT_EQ(config().LevelDataList.levelsData.size(), 20u);
    EXPECT_EQ(config().GetLevelData(1).target, 40);
    EXPECT_EQ(config().AdsStrategy.LBStartValue, 2) << "the broken document changed nothing";
    EXPECT_EQ(log.Count("ByteBrew remote AdsStrategyData could not be read; the values in force "
                        "stay"),
              1);
    EXPECT_TRUE(config().GeneralData.ShowLeaderBoardLevelComplete);
    // Numbers out of range do not spoil the rest of the document: the served 0 ends as 2 here and
    // the served -2 for NoOfAdsBreak as 0, while the flag beside them is taken.
    EXPECT_EQ(config().GeneralData.NoStacksCleanOnRevive, 2);
    EXPECT_EQ(config().GeneralData.NoOfAdsBreak, 0);
    EXPECT_FALSE(config().ConfigLoaded);
    // Delivery took 1 s of the clock; 2.5 s more passes the 3 s mark at which loading is declared
    // finished.
    Advance(2.5);
    EXPECT_TRUE(config().ConfigLoaded) << "3 s after the start of loading";
    EXPECT_TRUE(
        log.ContainsFragment("levelDataAfter{\"levelsData\":[{\"target\":40,\"time\":100}"));
}

TEST_F(RemoteValues, NegativeTimersBecomeZeroAndTheCoolDownSetsTheInterstitialGap) {
    const auto strategy = byteBrewConfig::ReadAdsStrategy(
        R"({"TBTimerValue":-1,"HBTimerValue":-9,"CoolDownTimerValue":-4})");
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->TBTimerValue, 0);
    EXPECT_EQ(strategy->HBTimerValue, 0);
    EXPECT_EQ(strategy->CoolDownTimerValue, 0);
    // Valid JSON is not enough: an array at the top gives no strategy, just as text that does not
    // parse gives no general data below.
    EXPECT_FALSE(byteBrewConfig::ReadAdsStrategy("[1,2]"));
    EXPECT_FALSE(byteBrewConfig::ReadGeneralData("not json"));
}

TEST_F(RemoteValues, TheLaterOfTheFetchAndTheByteBrewDeliveryDecidesTheInterstitialGap) {
    // Configs' gap is 30 in the shipped document, the strategy's cool-down 45.
    ServeByteBrew("AdsStrategyData", R"({"CoolDownTimerValue": 45})");
    for (bool byteBrewLast : {true, false}) {
        SCOPED_TRACE(byteBrewLast);
        // The 2 s latency goes to whichever source should finish last. Both write the same
        // adTimerInter, so the later one overwrites the earlier: 45 from the strategy or 30 from
        // Configs.
        Script(byteBrewLast ? R"({"bytebrew": {"remoteConfig": {"latency": 2}}})"
                            : R"({"bytebrew": {"remoteConfig": {"latency": 0.05}},
                                 "firebase": {"fetch": {"latency": 2}}})");
        Create();
        // Three seconds outlast the slower source in both orders.
        Advance(3);
        EXPECT_EQ(Corvanta::Instance()->adTimerInter, byteBrewLast ? 45 : 30);
    }
}

TEST_F(RemoteValues, ByteBrewSingleValuesThatDoNotReadKeepTheirValueWithALine) {
    ServeByteBrew("AdbreakStartLevel", "7");
    ServeByteBrew("LevelAfterRemoveAdPanel", "four");
    // The capitalised spelling must read as true.
    ServeByteBrew("CanShowRemoveAdPanel", "True");
    Delivered();
    EXPECT_EQ(FirebaseGameLogicRemoteValuesSetup::AdbreakStartLevel, 7);
    EXPECT_EQ(FirebaseGameLogicRemoteValuesSetup::LevelAfterRemoveAdPanel, 3);
    EXPECT_TRUE(FirebaseGameLogicRemoteValuesSetup::CanShowRemoveAdPanel);
    EXPECT_TRUE(
        log.Contains("ByteBrew remote LevelAfterRemoveAdPanel \"four\" is not usable; the "
                     "value in force stays"));
    EXPECT_TRUE(log.Contains("Corvanta BB:: Byte Brew Update Started"));
    EXPECT_TRUE(
        log.Contains("Corvanta: ByteBerewHelper Instance Was Null. Will Initialize it Later."));
    EXPECT_TRUE(log.Contains("Corvanta: ByteBrew Remote is Set."));
}

TEST_F(RemoteValues, FirebaseValuesHaveTheirDefaultsRegisteredAndAreReadAfterTheFetch) {
    // Written before Ready so that the fetch finds it; EnableAdBreak gets no file and must stay at
    // its default.
    std::ofstream(dir / "server" / "firebase" / "TimeSpanForAdBreak") << "75";
    Ready();
    // Read before the clock moves on, when the registered default is still the source of the
    // value.
    EXPECT_EQ(sdk::FirebaseRemoteConfig::Instance().GetValue("EnableAdBreak").source,
              sdk::ValueSource::Default);
    Advance(1);
    EXPECT_EQ(FirebaseGameLogicRemoteValuesSetup::TimeSpanForAdBreak, 75);
    EXPECT_FALSE(FirebaseGameLogicRemoteValuesSetup::EnableAdBreak) << "the registered default";
    EXPECT_TRUE(log.Contains("customRemote"));
    EXPECT_TRUE(log.Contains("fetchRemoteValues"));
}

TEST_F(RemoteValues, TheByteBrewFetchRetriesEveryThreeSecondsOnlyWhileOnline) {
    Script(R"({"bytebrew": {"initialize": {"outcome": "failure"}}})");
    Create();
    // With 3 s between attempts, 6.5 s holds three of them, at roughly 0, 3 and 6 s.
    Advance(6.5);
    EXPECT_EQ(log.Count("Corvanta BB:: Remote Failed. Trying Again."), 3);
    // The attempt due at about 9 s was already waiting when the network went, so it still runs and
    // logs the fourth line. The one that would follow at about 12 s, inside the time advanced,
    // must not come.
    sdk::Reachability::SetTimeline({{0, false}});
    Advance(6);
    EXPECT_EQ(log.Count("Corvanta BB:: Remote Failed. Trying Again."), 4)
        << "one last attempt, then none while offline";
}
