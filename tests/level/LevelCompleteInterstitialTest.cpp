/// @file LevelCompleteInterstitialTest.cpp
/// The level-complete interstitial on the real scene through the network
/// stand-ins: leaving a won level puts one on screen when the remote level
/// rule asks for it and the time since the last ad allows it; it stays up
/// over the next level's load until it is closed.
#include <string>

#include "analytics/byteBrewConfig.h"
#include "level/LevelEndFixture.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdScreen.h"
#include "platform/sdk/ServicesClock.h"
#include "services/InterestitialsManager.h"

namespace {

using namespace fixture;
using sdk::AdScreen;

class LevelCompleteInterstitial : public LevelEndFixture {
protected:
    // The ad timer runs on the services clock, which follows game time
    // headless as in the executable.
    void SetUp() override {
        LevelEndFixture::SetUp();
        sdk::ServicesClock::Install(sdk::ServicesClock::Mode::EngineTime);
    }
    void TearDown() override {
        LevelEndFixture::TearDown();
        sdk::ServicesClock::Uninstall();
    }
    /// Leaves the won level as its Next does once the rewards are in, and
    /// runs until the next level's scene is up. Says whether an
    /// interstitial went on screen on the way.
    bool LeaveLevel() {
        const int level = gm().levelNo;
        gm().NextAfterUpgradeAnimation();
        const bool shown = AdScreen::Current() != nullptr;
        if (shown) {
            EXPECT_EQ(AdScreen::Current()->placement, "LevelComplete");
            EXPECT_EQ(AdScreen::Current()->unit,
                      Corvanta::Instance()->ApplovoinInterestitialUnitID);
        }
        EXPECT_TRUE(UntilReloaded()) << "level " << level;
        EXPECT_EQ(gm().levelNo, level + 1);
        EXPECT_EQ(AdScreen::Current() != nullptr, shown) << "the ad outlives the scene load";
        Frames(2);  // the new scene's services have started
        return shown;
    }
    /// Taps the ad's close button as soon as it shows.
    void CloseAd() {
        const double end = Now() + 5;
        while (!AdScreen::CloseButtonShown() && Now() < end) Frames(1);
        ASSERT_EQ(Click(sdk::kTestAdCloseButton), engine::ui::UiActionResult::Done);
        Frames(2);
        EXPECT_EQ(AdScreen::Current(), nullptr);
    }
    /// Runs until the primary MAX unit has an ad again (or `limit` s).
    bool UntilInterstitialReady(double limit = 10) {
        const std::string& unit = Corvanta::Instance()->ApplovoinInterestitialUnitID;
        const double end = Now() + limit;
        while (!sdk::MaxSdk::IsAdReady(unit) && Now() < end) Frames(1);
        return sdk::MaxSdk::IsAdReady(unit);
    }
    int TimeRefusals() const {
        return log_.Count(std::string(Corvanta::kLogPrefix) +
                          std::string(InterestitialsManager::kTimeLog));
    }
};

TEST_F(LevelCompleteInterstitial, ShowsOnTheRuleLevelsOnceTheTimeSinceTheLastAdAllows) {
    StartLevel(1);
    Frames(1);  // the services start and open their gates
    Corvanta& facade = *Corvanta::Instance();
    facade.adTimerInter = 30;
    // From level 1, every second level: 1, 3, 5, ...
    AdsStrategy& strategy = byteBrewConfig::Instance->AdsStrategy;
    strategy.LevelBaseStrategy = true;
    strategy.LBStartValue = 1;
    strategy.LBSequence = 2;
    engine().Advance(31);  // longer than the gate since the start-up's last ad time
    ASSERT_TRUE(UntilInterstitialReady());

    EXPECT_TRUE(LeaveLevel()) << "level 1: on the rule and past the gate";
    CloseAd();
    EXPECT_EQ(log_.Count(std::string(Corvanta::kLogPrefix) +
                         std::string(InterestitialsManager::kMaxClosedLog)),
              1);
    ASSERT_TRUE(UntilInterstitialReady()) << "the closed ad's unit loads again";

    EXPECT_FALSE(LeaveLevel()) << "level 2 is not on the rule";
    EXPECT_TRUE(log_.Contains("LevelCompleteAdShowing   True   False"));
    EXPECT_EQ(TimeRefusals(), 0) << "off the rule, the layer is not even asked";

    EXPECT_FALSE(LeaveLevel()) << "level 3: on the rule, but the last ad closed moments ago";
    EXPECT_EQ(TimeRefusals(), 1);
    EXPECT_EQ(StoredLevel(), 4) << "a refused ad does not hold the player";

    EXPECT_FALSE(LeaveLevel()) << "level 4 is not on the rule";
    engine().Advance(30);
    ASSERT_TRUE(UntilInterstitialReady());
    EXPECT_TRUE(LeaveLevel()) << "level 5: on the rule, 30 s after the last ad";
    CloseAd();
    EXPECT_EQ(TimeRefusals(), 1);
    EXPECT_EQ(StoredLevel(), 6);
}

}  // namespace
