/// @file LevelRemoveAdsTest.cpp
/// The level's remove-ads button on the real "Game" scene with the store
/// stand-in: it buys remove-ads through the level's shop, reports the tap,
/// and the button and offer go as soon as the purchase is granted.
#include <gtest/gtest.h>

#include "frontend/PurchaseFixture.h"
#include "level/GameManager.h"
#include "platform/engine/ui/UiQueries.h"
#include "support/Analytics.h"

namespace {

class LevelRemoveAds : public fixture::PurchaseFixture {};

TEST_F(LevelRemoveAds, TheButtonBuysThroughTheLevelsShopAndGoesWithTheGrant) {
    StartGame();
    Advance(6.5);  // the intro ends; the button is in reach
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.RemoveAdsBtn->gameObject().activeSelf());
    support::FirebaseEvents().ClearRecords();
    Tap("RemoveAdsButton");
    const auto names = support::FirebaseEvents().Names();
    EXPECT_NE(std::find(names.begin(), names.end(), GameManager::kRemoveAdsButtonEvent),
              names.end());
    Tap(sdk::kPurchaseSheetBuyName);
    Frames(4);
    EXPECT_EQ(Stored(Preferences::kRemoveAds.name), 1);
    EXPECT_FALSE(gm.RemoveAdsBtn->gameObject().activeSelf());
    EXPECT_FALSE(gm.RemoveAdsPanel->activeSelf());
}

TEST_F(LevelRemoveAds, WithoutAnyShopTheButtonLogsShopIsNull) {
    StartGame();
    Frames(1);
    GameManager::instance->shopMainMenu = nullptr;
    engine::LogCapture log;
    GameManager::instance->RemoveAdsButtonPressed();
    EXPECT_TRUE(log.Contains(GameManager::kShopIsNullLog));
    EXPECT_EQ(Stored(Preferences::kRemoveAds.name), -99);
}

}  // namespace
