/// @file AnalyticsReportsTest.cpp
/// The layer's reports as Firebase and ByteBrew receive them: names,
/// parameter order, duplicates and types; the switches; the queue before a
/// service is ready.
#include "analytics/AnalyticsFixture.h"
#include "analytics/ByteBrewController.h"
#include "analytics/PendingReports.h"

using fixture::P;
using fixture::SameParams;
using Status = FirebaseManager::LevelStatus;
using Type = FirebaseManager::LevelType;
using Reason = FirebaseManager::LevelFailReason;
using AdStatus = FirebaseManager::AdStatus;
using Format = FirebaseManager::AdFormats;
using Placement = CorvantaPlaceholders;

// The tests share one pattern: Ready() runs frames until Firebase can be used, Mark() hides what
// startup recorded, and Names() or Lines() then return what the calls under test sent, in sending
// order. Without a service name, attribution lines are left out, so an exact list also proves that
// nothing else went to the two analytics services.
class AnalyticsReports : public fixture::AnalyticsFixture {};

TEST_F(AnalyticsReports, LevelStartCompleteAndFailReachBothServicesInOrderWithTypes) {
    Ready();
    Mark();
    firebase().logLevelProgression(Status::LevelStart, Type::Classic, 4, Reason::NotApplicable);
    Advance(2.5);
    firebase().logLevelProgression(Status::LevelComplete, Type::Classic, 4, Reason::NotApplicable);
    firebase().logLevelProgression(Status::LevelFailed, Type::Classic, 5, Reason::OutOfMoves);
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "custom:LevelStart", "progression:Started", "event:LevelStart",
                           "custom:LevelComplete", "progression:Completed", "event:LevelComplete",
                           "custom:LevelFailed", "progression:FailedSpace", "event:LevelFailed"}));
    const auto lines = Lines();
    // SameParams compares position by position, so order counts as well as type: ByteBrew gets the
    // level number as the text "4", Firebase as the integer 4.
    EXPECT_TRUE(SameParams(lines[0].params, {P("LevelNo", "4"), P("LevelType", "Classic")}));
    EXPECT_TRUE(SameParams(lines[1].params, {P("environment", "Classic"), P("stage", "4")}));
    EXPECT_TRUE(SameParams(lines[2].params, {P("LevelType", "Classic"), P("LevelNo", 4LL),
                                             P("LevelFailReason", "NotApplicable")}));
    // Seconds on the services clock since the start, as text.
    const std::string taken = lines[3].Param("TimeTaken");
    // The 2.5 seconds advanced may be off by one frame of 1/60 second. The reported text itself is
    // reused in the checks below.
    EXPECT_NEAR(std::stod(taken), 2.5, 1.0 / 60);
    EXPECT_TRUE(SameParams(lines[3].params,
                           {P("LevelNo", "4"), P("LevelType", "Classic"), P("TimeTaken", taken),
                            P("InterWatched", "0"), P("RVWatched", "0")}));
    // Level 5 was never started, yet its failure carries the same time as level 4's completion:
    // the time runs from the last reported start, and the clock did not move between the two
    // reports.
    EXPECT_TRUE(SameParams(lines[6].params, {P("LevelNo", "5"), P("LevelType", "Classic"),
                                             P("TimeTaken", taken), P("InterWatched", "0"),
                                             P("RVWatched", "0"), P("FailReason", "OutOfMoves")}));
    EXPECT_TRUE(SameParams(lines[8].params, {P("LevelType", "Classic"), P("LevelNo", 5LL),
                                             P("LevelFailReason", "OutOfMoves")}));
    EXPECT_TRUE(log.Contains("Corvanta: ProgressionEvent::LevelFailed:Classic:5: OutOfMoves"));
}

// Only the reason OutOfTime gives FailedTime here; NotApplicable falls to FailedSpace, as
// OutOfMoves does in the test above. A skipped level sends the custom event with no progression.
TEST_F(AnalyticsReports, RunningOutOfTimeIsReportedAsTheFailedOnTimeProgression) {
    Ready();
    Mark();
    firebase().logLevelProgression(Status::LevelFailed, Type::Classic, 3, Reason::OutOfTime);
    firebase().logLevelProgression(Status::LevelFailed, Type::Classic, 3, Reason::NotApplicable);
    firebase().logLevelProgression(Status::LevelSkip, Type::Classic, 3, Reason::NotApplicable);
    EXPECT_EQ(Names("bytebrew"),
              (std::vector<std::string>{"custom:LevelFailed", "progression:FailedTime",
                                        "custom:LevelFailed", "progression:FailedSpace",
                                        "custom:LevelSkip"}));
}

TEST_F(AnalyticsReports, FirebaseLogsOffStillSendPurchasesAndGenericEvents) {
    Corvanta& facade = Ready();
    facade.enableFirebaseLogs = false;
    // This placement is what the purchase report below carries as its Placeholder.
    facade.Placeholder_inAppPurchase = Placement::Shop;
    Mark();
    firebase().logLevelProgression(Status::LevelStart, Type::Classic, 2, Reason::NotApplicable);
    firebase().logPowerUpUsage(FirebaseManager::PowerUpNames::PowerUp1, "Hammer");
    firebase().logPurchaseData({"Cash Pack", 1.99, "EUR"});
    firebase().logEvent("RemoveAdsButton");
    firebase().logEventWithIntValueParameter("SDKStartTime", "Seconds", 7);
    EXPECT_EQ(Names("firebase"),
              (std::vector<std::string>{"event:InAppPurchased", "event:RemoveAdsButton",
                                        "event:SDKStartTime"}));
    const auto fb = Lines("firebase");
    // The level number is 2 although the level start itself was held back from Firebase: the
    // report still records the current level with the switch off.
    EXPECT_TRUE(
        SameParams(fb[0].params, {P("LevelNo", 2LL), P("Placeholder", "Shop"), P("Price", 1.99),
                                  P("Title", "Cash Pack"), P("Currency", "EUR")}));
    EXPECT_TRUE(SameParams(fb[2].params, {P("Seconds", 7LL)}));
    // One line for the level start and one for the power-up; the purchase and the two generic
    // events pass the switch.
    EXPECT_EQ(log.Count(std::string(FirebaseManager::kLogsDisabled)), 2);
    // ByteBrew has every report, the purchase twice (custom and purchase).
    EXPECT_EQ(
        Names("bytebrew"),
        (std::vector<std::string>{"custom:LevelStart", "progression:Started", "custom:PowerUpUsed",
                                  "custom:InAppPurchased", "purchase:Cash Pack",
                                  "custom:RemoveAdsButton", "custom:SDKStartTime"}));
    // Index 4 is the purchase line, after the custom InAppPurchased at 3. The price 1.99 reads
    // back as text.
    EXPECT_EQ(Lines("bytebrew")[4].Param("amount"), "1.99");
}

TEST_F(AnalyticsReports, MaxRequestsReachByteBrewButNotFirebaseWithRequestLogsOff) {
    Ready();
    firebase().logAdRequests = false;
    Mark();
    firebase().logMaxAdData(AdStatus::AdRequest, Format::Interestitial, Placement::LevelComplete,
                            nullptr);
    const sdk::MaxAdInfo info{"AppLovin", "max-unit", "INTER", 0.0125};
    firebase().logMaxAdData(AdStatus::AdRequest, Format::Interestitial, Placement::LevelComplete,
                            &info);
    // Two requests were made, one without ad info and one with it, and together they leave a
    // single ByteBrew line.
    EXPECT_EQ(Names(), (std::vector<std::string>{"custom:AdRequest"}));
    EXPECT_TRUE(log.Contains("Corvanta: Not logging ADREQUESTS to FB"));
    // AdMob requests go to Firebase whatever the switch says.
    firebase().logAdmobData(AdStatus::AdRequest, Format::Interestitial, Placement::GamePlay,
                            nullptr);
    // The mark has not moved since before the MAX requests, so this one event also shows that
    // neither of them reached Firebase. The assert stops the test before an empty list would be
    // indexed.
    ASSERT_EQ(Names("firebase"), (std::vector<std::string>{"event:AdRequest"}));
    // With no ad value, currency and value are sent as "N.A". No level was started in this test,
    // so the level is -1 of type Default.
    EXPECT_TRUE(SameParams(
        Lines("firebase")[0].params,
        {P("Placeholder", "GamePlay"), P("LevelNo", -1LL), P("AdSource", "N.A"),
         P("AdPlatform", "Admob"), P("AdUnitName", "N.A"), P("Currency", "N.A"), P("value", "N.A"),
         P("LevelNo", -1LL), P("LevelType", "Default"), P("AdFormat", "Interestitial")}));
}

TEST_F(AnalyticsReports, AnAdmobPaidValueOf2500MicrosIsAQuarterOfACent) {
    Ready();
    // Started before the mark, so that the ad report carries level 6 and Classic while the start's
    // own lines stay out of the lists.
    firebase().logLevelProgression(Status::LevelStart, Type::Classic, 6, Reason::NotApplicable);
    Mark();
    // The value is in millionths of the currency unit: 2500 / 1,000,000 = 0.0025 dollars, or 0.25
    // cents.
    const sdk::AdValue paid{2500, "USD"};
    firebase().logAdmobData(AdStatus::AdPaid, Format::RewardedVideo, Placement::Revive, &paid);
    EXPECT_EQ(Names(), (std::vector<std::string>{"custom:AdPaid", "ad:Reward", "event:AdPaid"}));
    const auto lines = Lines();
    EXPECT_TRUE(SameParams(lines[0].params,
                           {P("Placeholder", "Revive"), P("LevelNo", "6"), P("AdPlatform", "Admob"),
                            P("Currency", "USD"), P("Revenue", "0.0025"), P("LevelType", "Classic"),
                            P("AdFormat", "RewardedVideo")}));
    EXPECT_EQ(lines[1].Param("location"), "Revive");
    // Worked out in single precision, sent as a double, with "LevelNo" twice.
    EXPECT_TRUE(SameParams(lines[2].params,
                           {P("Placeholder", "Revive"), P("LevelNo", 6LL), P("AdSource", "N.A"),
                            P("AdPlatform", "Admob"), P("AdUnitName", "N.A"), P("Currency", "USD"),
                            P("value", static_cast<double>(2500 / 1000000.0f)), P("LevelNo", 6LL),
                            P("LevelType", "Classic"), P("AdFormat", "RewardedVideo")}));
    EXPECT_EQ(ByteBrewHelper::Instance->totalRewardedVideoAds, 1);
    Frames(1);
    // The tolerance leaves room for single precision, whose rounding near 0.0025 is about 1e-10.
    EXPECT_NEAR(Corvanta::Instance()->userLevelLTV, 0.0025, 1e-9);
}

TEST_F(AnalyticsReports, AnEmptyStringValueSendsNoParameterToFirebaseButTheEmptyOneToByteBrew) {
    Ready();
    Mark();
    firebase().logEventWithStringValueParameter("SDKInfo", "Version", "");
    firebase().logEventWithStringValueParameter("SDKInfo", "Version", "Corvantics_4.3");
    const auto lines = Lines();
    // Checked before any indexing: each call gives a ByteBrew line and then a Firebase line, so 0
    // and 1 are the empty value and 2 and 3 the version.
    ASSERT_EQ(Names(), (std::vector<std::string>{"custom:SDKInfo", "event:SDKInfo",
                                                 "custom:SDKInfo", "event:SDKInfo"}));
    EXPECT_TRUE(SameParams(lines[0].params, {P("Version", "")}));
    EXPECT_TRUE(lines[1].params.empty());
    EXPECT_TRUE(SameParams(lines[3].params, {P("Version", "Corvantics_4.3")}));
    EXPECT_TRUE(
        log.Contains("Corvanta: FBEvent Loged Parameterized: SDKInfo Version Corvantics_4.3"));
}

TEST_F(AnalyticsReports, ReportsBeforeTheServicesAreReadyWaitInOrderAndGoOutOnceTheyAre) {
    Script(R"({"bytebrew": {"initialize": {"latency": 1.0, "delivery": "next-frame"}}})");
    Create();
    Frames(1);  // the facade switches the ByteBrew helper on
    firebase().logEvent("First");
    firebase().logLevelProgression(Status::LevelStart, Type::Classic, 1, Reason::NotApplicable);
    EXPECT_TRUE(Lines().empty()) << "neither service is ready yet";
    // ByteBrew holds three because a level start is both a custom event and a progression;
    // Firebase holds one event for each of the two reports.
    EXPECT_EQ(PendingReports::ByteBrew().size(), 3u);
    EXPECT_EQ(PendingReports::Firebase().size(), 2u);
    Ready();
    // Ready() stops as soon as Firebase can be used, so only Firebase's queue has gone out.
    EXPECT_EQ(Names(), (std::vector<std::string>{"event:First", "event:LevelStart"}));
    // Just past the scripted second, with frames to spare for the next-frame delivery.
    Advance(1.1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"event:First", "event:LevelStart", "custom:First",
                                                 "custom:LevelStart", "progression:Started"}));
}

TEST_F(AnalyticsReports, WithoutFirebaseDependenciesTheWaitingReportsAreDroppedWithOneLine) {
    Script(R"({"firebase": {"dependencies": {"outcome": "failure", "code": 3}}})");
    // Create() rather than Ready(), which expects Firebase to become usable and would fail the
    // test here.
    Create();
    Frames(1);
    firebase().logEvent("Early");
    Advance(0.5);
    firebase().logEvent("Late");
    EXPECT_TRUE(Names("firebase").empty());
    EXPECT_EQ(Names("bytebrew"), (std::vector<std::string>{"custom:Early", "custom:Late"}));
    // Only "Early" was waiting when the dependency check failed, hence the count of 1. ByteBrew
    // still gets both events, as its queue does not depend on Firebase.
    EXPECT_TRUE(log.Contains("Analytics: Firebase will not be ready; 1 waiting reports dropped"));
    EXPECT_TRUE(log.Contains("Corvanta: Firebase is not Ready to use for Analytics."));
}

TEST_F(AnalyticsReports, ByteBrewOffLeavesOnlyFirebaseAndTheHelperSwitchedOff) {
    Corvanta& facade = Create();
    // Set between Create() and the first frame, because that frame is when the facade switches the
    // helper on.
    facade.EnableByteBrew = false;
    Ready();
    EXPECT_FALSE(ByteBrewHelper::Instance);
    Mark();
    firebase().logLevelProgression(Status::LevelStart, Type::Classic, 1, Reason::NotApplicable);
    EXPECT_EQ(Names(), (std::vector<std::string>{"event:LevelStart"}));
}

TEST_F(AnalyticsReports, TheGameSOwnEventsCountTheAdsTheFacadeSawWatched) {
    Ready();
    ByteBrewController& game = *ByteBrewController::Instance;
    // 1 counts as a rewarded video and 0 as an interstitial, so these calls give 2 rewarded, 1
    // interstitial and 3 in total.
    game.AdWatched(1);
    game.AdWatched(0);
    game.AdWatched(1);
    Mark();
    game.LogTotalAdsEvent();
    const auto lines = Lines("bytebrew");
    ASSERT_EQ(lines.size(), 1u);
    // The origin tells the game's own events from the layer's reports, which go to the same
    // service.
    EXPECT_EQ(lines[0].origin, ByteBrewController::kOrigin);
    EXPECT_TRUE(
        SameParams(lines[0].params, {P("level_ID", "0"), P("total_ads", "3"), P("rewarded", "2"),
                                     P("interstitial", "1"), P("environment", "LVL")}));
}
