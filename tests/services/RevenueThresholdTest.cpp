/// @file RevenueThresholdTest.cpp
/// The ad revenue total and the threshold events it sends: the default
/// thresholds, several crossed at once, two reports in a frame, a
/// threshold document with bad members or no sense at all, and Firebase
/// not yet ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ServicesFixture.h"
#include "support/Analytics.h"

namespace {

// Feeds ad revenue reports to the facade and checks which threshold events reach the recorded
// Firebase log. From() settles the services, sets the running total by hand and clears the
// records, so a test sees only what its own reports cause. A report takes effect on the next
// frame, so the tests step Frames(1) before they read events. The threshold document has to be in
// place before Settled(), because the remote fetch is applied while that runs.
class RevenueThresholds : public fixture::ServicesFixture {
protected:
    /// The threshold events that reached Firebase, in order.
    static std::vector<support::Report> ThresholdEvents() {
        std::vector<support::Report> out;
        // rfind with start position 0 can only match at the very beginning, which makes this a
        // prefix test.
        for (const support::Report& r : support::FirebaseEvents().records())
            if (r.name.rfind("AdLTV_", 0) == 0) out.push_back(r);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<support::Report>& reports) {
        std::vector<std::string> names;
        for (const auto& r : reports) names.push_back(r.name);
        return names;
    }
    Corvanta& From(double total) {
        Corvanta& facade = Settled();
        facade.previousOnedayAdRevenueCache = total;
        // The records are cleared last, so events sent during start-up are not counted.
        support::FirebaseEvents().ClearRecords();
        return facade;
    }
};

TEST_F(RevenueThresholds, OneImpressionOverTheLowestThresholdSendsItsEventWithTheTotal) {
    Corvanta& facade = From(0.002);
    facade.updateUserLevelLTV(0.001, "Interestitial");
    EXPECT_TRUE(ThresholdEvents().empty());  // counted on the next frame
    Frames(1);
    const auto events = ThresholdEvents();
    ASSERT_EQ(Names(events), (std::vector<std::string>{"AdLTV_OneDay_Top50Percent"}));
    // The event carries the new total, 0.002 + 0.001 = 0.003, not the single impression. The value
    // arrives as text, hence stod and a tolerance.
    EXPECT_NEAR(std::stod(events[0].Param("value")), 0.003, 1e-12);
    EXPECT_EQ(events[0].Param("Format"), "Interestitial");
    EXPECT_EQ(facade.thresholdEventName, "AdLTV_OneDay_Top50Percent");
    // The stored total is a float, so it is compared with 0.003f and a wider tolerance than the
    // event's.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("userLevelLTV"), 0.003f, 1e-7);
    EXPECT_TRUE(
        log.Contains("Corvanta: LTV Logged: 0.003000: With Event: : "
                     "AdLTV_OneDay_Top50Percent"));
    // Already past it: the next impression sends nothing.
    facade.updateUserLevelLTV(0.0001, "Interestitial");
    Frames(1);
    // The records were not cleared in between, so a size of 1 means the second report added
    // nothing.
    EXPECT_EQ(ThresholdEvents().size(), 1u);
}

TEST_F(RevenueThresholds, ABigImpressionSendsEveryThresholdItCrossesLowestFirst) {
    Corvanta& facade = From(0);
    facade.updateUserLevelLTV(0.02, "RewardedVideo");
    Frames(1);
    // Comparing the whole list fixes the order and also rules out a fifth event for the Top10
    // threshold.
    EXPECT_EQ(Names(ThresholdEvents()),
              (std::vector<std::string>{"AdLTV_OneDay_Top50Percent", "AdLTV_OneDay_Top40Percent",
                                        "AdLTV_OneDay_Top30Percent", "AdLTV_OneDay_Top20Percent"}));
}

TEST_F(RevenueThresholds, TwoReportsInOneFrameAreBothCounted) {
    Corvanta& facade = From(0.002);
    facade.updateUserLevelLTV(0.0003, "Interestitial");
    facade.updateUserLevelLTV(0.0002, "RewardedVideo");
    Frames(1);
    const auto events = ThresholdEvents();
    ASSERT_EQ(events.size(), 1u);
    // The first report brings the total to 0.0023 and the second to 0.0025. The second one's
    // format shows that the crossing is judged report by report, not once for the frame's sum.
    EXPECT_EQ(events[0].Param("Format"), "RewardedVideo");  // the report that crossed it
    EXPECT_DOUBLE_EQ(facade.previousOnedayAdRevenueCache, 0.0025);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("userLevelLTV"), 0.0025f, 1e-7);
}

TEST_F(RevenueThresholds, TheDocumentReplacesOnlyThresholdsItGivesAsPositiveNumbers) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    // The defaults as read from the default document (to float precision).
    const FirebaseManager::LTVData defaults;
    // One usable number, then a string, a negative and a zero; the Top10 member is absent. Only
    // the first may replace its default.
    Serve("LTVjson_Android",
          R"({"ltvjson":{"AdLTV_OneDay_Top50Percent":0.001,"AdLTV_OneDay_Top40Percent":"high",)"
          R"("AdLTV_OneDay_Top30Percent":-1,"AdLTV_OneDay_Top20Percent":0}})");
    Settled();
    // The threshold passes through a float, so the exact expectation is 0.001f widened to double,
    // which differs from 0.001.
    EXPECT_DOUBLE_EQ(firebase.LtvDay1Top50, 0.001f);
    EXPECT_NEAR(firebase.LtvDay1Top40, defaults.AdLTV_OneDay_Top40Percent, 1e-9);
    EXPECT_NEAR(firebase.LtvDay1Top30, defaults.AdLTV_OneDay_Top30Percent, 1e-9);
    EXPECT_NEAR(firebase.LtvDay1Top20, defaults.AdLTV_OneDay_Top20Percent, 1e-9);
    EXPECT_NEAR(firebase.LtvDay1Top10, defaults.AdLTV_OneDay_Top10Percent, 1e-9);
}

TEST_F(RevenueThresholds, AGarbageDocumentKeepsTheThresholdsInForce) {
    // Set before Settled() creates the engine, so the value in force differs from the default and
    // a fall back to the defaults would show.
    FirebaseManager::Instance().LTVjson =
        R"({"ltvjson":{"AdLTV_OneDay_Top50Percent":0.001}})";  // read at initialisation
    Serve("LTVjson_Android", "{ltvjson: nonsense");
    Settled();
    EXPECT_DOUBLE_EQ(FirebaseManager::Instance().LtvDay1Top50, 0.001f);
}

TEST_F(RevenueThresholds, AThresholdCrossedBeforeFirebaseIsReadyIsSentOnceItIs) {
    // Start() steps a single frame, so Firebase's initialisation has been asked for but has not
    // finished.
    Corvanta& facade = Start();
    ASSERT_FALSE(FirebaseManager::Instance()._FirebaseOkToUse);
    facade.updateUserLevelLTV(0.003, "Interestitial");
    Frames(1);
    EXPECT_TRUE(log.Contains("Corvanta: Firebase not Working."));
    EXPECT_TRUE(ThresholdEvents().empty());
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("userLevelLTV"), 0.003f, 1e-7);
    // The engine already exists, so Settled() only steps on until the fetch is applied. No new
    // revenue is reported, so the event can only stem from the earlier crossing.
    Settled();
    EXPECT_EQ(Names(ThresholdEvents()), (std::vector<std::string>{"AdLTV_OneDay_Top50Percent"}));
}

}  // namespace
