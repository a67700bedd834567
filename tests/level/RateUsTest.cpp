/// @file RateUsTest.cpp
/// The game's rating dialog on the review level: stars, "Not Now" becoming
/// "Submit", the events of a good and a bad rating, the store's review on
/// the next frame after a good one, and the level going on either way.
/// Also the game's own connectivity notice, which lives beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "frontend/InternetManager.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/sdk/Reachability.h"
#include "platform/sdk/StoreReview.h"
#include "scenes/InternetNotice.h"
#include "scenes/RateUsDialog.h"
#include "services/GooglePlayReviewManager.h"
#include "services/RateUSManager.h"
#include "support/Analytics.h"
#include "support/Services.h"

using namespace fixture;

namespace {

constexpr int kReviewLevel = 4;

class RateUs : public GameFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        GameFixture::TearDown();
    }
    /// The review level won: the rating dialog is up and the level waits for it.
    void WinReviewLevel() {
        support::UseAdsConfig([](nlohmann::json& doc) {
            doc["Configs"]["Config"]["SDKEnableInAppReview"] = true;
            doc["Configs"]["Config"]["UserReviewLevelNo"] = kReviewLevel;
            doc["Configs"]["Config"]["byPassCutomRateUsDialog"] = false;
        });
        StartLevel(kReviewLevel);
        Frames(2);  // the facade starts and prepares the store's review
        support::FirebaseEvents().ClearRecords();
        gm().Win();
        Advance(1.1);
        ASSERT_TRUE(Dialog().activeSelf());
        ASSERT_FALSE(log_.Contains("Win"));
    }
    engine::GameObject& Dialog() { return *Corvanta::Instance()->RateUsDialog; }
    RateUSManager& Manager() {
        return *Dialog().FindChild(scenes::kRateUsPortraitName)->GetComponent<RateUSManager>();
    }
    void Tap(const std::string& name) {
        ASSERT_EQ(engine::ui::ClickButton(name), engine::ui::UiActionResult::Done) << name;
    }
    void Stars(int k) { Tap(scenes::kRateUsStarPrefix + std::to_string(k)); }
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& r : support::FirebaseEvents().records())
            if (r.name.find("Rat") != std::string::npos) names.push_back(r.name);
        return names;
    }
    std::vector<bool> Filled() {
        std::vector<bool> on;
        for (const auto& star : Manager().filledStars) on.push_back(star->activeSelf());
        return on;
    }
};

TEST_F(RateUs, FiveStarsSubmittedAreRecordedAndLeadToTheStoreReviewOnTheNextFrame) {
    WinReviewLevel();
    EXPECT_EQ(Manager().NotNowButtonTxt->text, "Not Now");
    EXPECT_EQ(Filled(), std::vector<bool>(5, false));
    Stars(2);
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, false, false, false}));
    Stars(5);
    EXPECT_EQ(Filled(), std::vector<bool>(5, true));
    EXPECT_EQ(Manager().NotNowButtonTxt->text, "Submit");
    Tap(scenes::kRateUsNotNowName);
    EXPECT_FALSE(Dialog().activeSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"UserRatedInGame", "GoodRatingGiven"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("userhasreviewed"), 1);
    EXPECT_TRUE(log_.Contains("Win"));  // the level-complete sequence goes on
    EXPECT_EQ(GooglePlayReviewManager::Instance()->storeReviewRequests(), 0);
    Frames(1);
    EXPECT_EQ(GooglePlayReviewManager::Instance()->storeReviewRequests(), 1);
    Frames(2);
    EXPECT_TRUE(sdk::StoreReview::DialogShowing());
    // Rated once: the dialog is not offered again.
    EXPECT_FALSE(Corvanta::Instance()->ShowRateUsDialog(kReviewLevel));
}

TEST_F(RateUs, ThreeStarsAreABadRatingAndNoStoreReview) {
    WinReviewLevel();
    Stars(3);
    Tap(scenes::kRateUsNotNowName);
    EXPECT_EQ(Events(), (std::vector<std::string>{"UserRatedInGame", "BadRatingGiven"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("userhasreviewed"), 1);
    Frames(3);
    EXPECT_EQ(GooglePlayReviewManager::Instance()->storeReviewRequests(), 0);
    EXPECT_FALSE(sdk::StoreReview::DialogShowing());
    EXPECT_TRUE(log_.Contains("Win"));
}

TEST_F(RateUs, NotNowOrTheCloseButtonSendNothingAndTheQuestionStaysOpen) {
    for (const char* exit : {scenes::kRateUsNotNowName, scenes::kRateUsCloseName}) {
        SCOPED_TRACE(exit);
        WinReviewLevel();
        Tap(exit);
        EXPECT_FALSE(Dialog().activeSelf());
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("userhasreviewed"), 0);
        EXPECT_TRUE(log_.Contains("Win"));
    }
    // Asked again, with a fresh dialog, the next time the review level is won.
    EXPECT_TRUE(Corvanta::Instance()->ShowRateUsDialog(kReviewLevel));
    EXPECT_EQ(Manager().NotNowButtonTxt->text, "Not Now");
    EXPECT_EQ(Filled(), std::vector<bool>(5, false));
}

TEST_F(RateUs, ALandscapeScreenGetsTheLandscapeLayout) {
    engine::Screen::SetSize(1920, 1080);
    WinReviewLevel();
    EXPECT_TRUE(Dialog().FindChild(scenes::kRateUsLandscapeName)->activeSelf());
    EXPECT_FALSE(Dialog().FindChild(scenes::kRateUsPortraitName)->activeSelf());
}

TEST_F(RateUs, TheConnectivityNoticeComesWithTheAlertAndGoesWhenTheNetworkIsBack) {
    StartLevel(2);
    Frames(1);
    InternetManager* manager = InternetManager::Instance.get();
    ASSERT_TRUE(manager);
    engine::GameObject& panel = *manager->noInternetPanel;
    EXPECT_FALSE(panel.activeSelf());
    const int alerts = engine::Audio::fallback().CountPlayed("WifiError");
    sdk::Reachability::Force(false);
    Frames(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(log_.Count(InternetManager::kNoInternetLog), 1);
    EXPECT_EQ(engine::Audio::fallback().CountPlayed("WifiError"), alerts + 1);
    Frames(5);
    EXPECT_EQ(log_.Count(InternetManager::kNoInternetLog), 1);  // once per loss
    EXPECT_EQ(engine::Audio::fallback().CountPlayed("WifiError"), alerts + 1);
    // The notice lives on through the next scene; the new scene's copy goes.
    ASSERT_TRUE(engine().scenes().LoadSceneImmediate(GameManager::kGameSceneName));
    Frames(2);
    EXPECT_EQ(InternetManager::Instance.get(), manager);
    EXPECT_EQ(engine().world().FindObjectsOfType<InternetManager>(true).size(), 1u);
    sdk::Reachability::Force(true);
    Frames(1);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
