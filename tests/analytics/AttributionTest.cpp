/// @file AttributionTest.cpp
/// Attribution: started once when Firebase initialisation ends, by any road;
/// revenue reports behind the guard; the ad-view event only above MRECs and
/// only when switched on; child-directed consent; the uninstall token.
#include "analytics/AnalyticsFixture.h"
#include "analytics/Corvanta_AppsFlyer.h"

using Format = FirebaseManager::AdFormats;

class Attribution : public fixture::AnalyticsFixture {
protected:
    static Corvanta_AppsFlyer& af() { return Corvanta_AppsFlyer::Instance(); }
};

TEST_F(Attribution, RevenueBeforeTheStartOnlyLogsTheGuardLine) {
    // No time passes after Create, so the SDK has not started and both reports must stop at the
    // guard, each leaving one guard line.
    Create();
    const sdk::MaxAdInfo info{"AppLovin", "unit", "INTER", 0.01};
    af().trackMaxRevenue(info, Format::Interestitial);
    af().trackAdmobRevenue({1000, "USD"}, Format::RewardedVideo);
    EXPECT_TRUE(Names("appsflyer").empty());
    EXPECT_EQ(log.Count("Corvanta: " + std::string(Corvanta_AppsFlyer::kGuard)), 2);
}

TEST_F(Attribution, StartsOnceAfterTheFetchAndReportsRevenueWithTheViewEventAboveMrecs) {
    Corvanta& facade = Ready();
    Advance(1.5);
    EXPECT_EQ(Names("appsflyer"),
              (std::vector<std::string>{"start:start", "uninstall_token:uninstall_token"}));
    EXPECT_TRUE(af().AppsFlyerInit_Sent);
    EXPECT_TRUE(log.Contains("AppsFlyer: AppsFlyerOnRequestResponse status code 200"));
    EXPECT_TRUE(log.ContainsFragment("AppsFlyer: onConversionDataSuccess "));
    // A second start request must have no effect; the count of one status line at the end of the
    // test depends on this call.
    af().initAppsFlyer(true);
    facade.LogAFExtraEvents = true;
    Mark();
    struct Case {
        Format format;
        bool view;
    };
    for (const Case& c : {Case{Format::Banner, false}, Case{Format::MedRect, false},
                          Case{Format::OpenAd, true}, Case{Format::Interestitial, true}}) {
        SCOPED_TRACE(std::string(ToString(c.format)));
        // Cuts off the previous format's lines, so the indexes 0 and 1 below belong to this case
        // alone.
        Mark();
        af().trackAdmobRevenue({2500, "EUR"}, c.format);
        const auto lines = Lines("appsflyer");
        ASSERT_EQ(lines.size(), c.view ? 2u : 1u);
        EXPECT_EQ(lines[0].kind, "adrevenue");
        EXPECT_EQ(lines[0].name, "Admob");
        // The AdMob value is in micros: 2500 / 1,000,000 = 0.0025.
        EXPECT_EQ(lines[0].Param("revenue"), "0.0025");
        EXPECT_EQ(lines[0].Param("currency"), "EUR");
        EXPECT_EQ(lines[0].Param("ad_type"), std::string(ToString(c.format)));
        if (c.view) {
            EXPECT_EQ(lines[1].name, "af_ad_view");
            EXPECT_EQ(lines[1].Param("ad_type"), std::string(ToString(c.format)));
        }
    }
    facade.LogAFExtraEvents = false;
    Mark();
    // An interstitial got the view event in the loop above, so its absence here is due to the
    // switch alone.
    af().trackMaxRevenue({"AppLovin", "max-inter", "INTER", 0.02}, Format::Interestitial);
    ASSERT_EQ(Names("appsflyer"), (std::vector<std::string>{"adrevenue:AppLovin"}));
    EXPECT_EQ(Lines("appsflyer")[0].Param("ad_unit"), "max-inter");
    EXPECT_EQ(log.Count("Corvanta: AppsFlyerOnRequestResponse status code 200"), 1)
        << "started once";
}

TEST_F(Attribution, WithoutFirebaseTheSdkStartsButNoUninstallTokenIsPassedOn) {
    // Failed dependencies still end the initialisation, which is what starts the SDK, but no token
    // line follows the start.
    Script(R"({"firebase": {"dependencies": {"outcome": "failure", "code": 3}}})");
    Create();
    Advance(2);
    EXPECT_TRUE(af().AppsFlyerInit_Sent);
    EXPECT_EQ(Names("appsflyer"), (std::vector<std::string>{"start:start"}));
}

TEST_F(Attribution, AFailedActivationStillStartsAttribution) {
    Script(R"({"firebase": {"activate": {"outcome": "failure"}}})");
    Ready();
    Advance(2);
    EXPECT_TRUE(af().AppsFlyerInit_Sent);
}

TEST_F(Attribution, AChildDirectedBuildMarksTheUserAsNotConsentingBeforeTheStart) {
    Corvanta& facade = Create();
    // Has to be set before Ready, because consent is settled ahead of the start and travels in the
    // start line's parameters.
    facade.isChildDirected = true;
    Ready();
    Advance(1);
    const sdk::AppsFlyer::State& sdkState = sdk::AppsFlyer::state();
    // Consent is optional; the assertion stops the test before the lines below dereference an
    // empty one.
    ASSERT_TRUE(sdkState.consent);
    EXPECT_TRUE(sdkState.consent->isUserSubjectToGDPR);
    EXPECT_FALSE(sdkState.consent->hasConsentForDataUsage);
    EXPECT_FALSE(sdkState.tcfDataCollection);
    const auto start = Lines("appsflyer").at(0);
    EXPECT_EQ(start.Param("consent_ads_personalization"), "false");
    EXPECT_TRUE(sdkState.connectorBuilt);
    af().startObservingTransactions();
    EXPECT_TRUE(sdk::AppsFlyer::state().observing);
    af().stopObservingTransactions();
    EXPECT_FALSE(sdk::AppsFlyer::state().observing);
}

TEST_F(Attribution, WithoutTheComponentEveryCallOnlyLogs) {
    // Nothing calls Create here, so the instance was never added to a scene and the start request
    // ends in a log line.
    Corvanta_AppsFlyer& bare = Corvanta_AppsFlyer::Instance();
    EXPECT_FALSE(bare.ObjAddedToScene);
    bare.initAppsFlyer(true);
    EXPECT_TRUE(log.Contains("Corvanta: AppsFlyer Obj is Not Added to Scene."));
    EXPECT_FALSE(sdk::AppsFlyer::state().started);
}
