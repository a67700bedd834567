/// @file AdBreakPurchaseTest.cpp
/// The ad-break offer's "Remove ads" through the level's real shop and the
/// store's sheet: the offer stays up while the sheet does, closes when the
/// purchase ends, and the breaks end for good once ads are removed.
#include "frontend/PurchaseFixture.h"
#include "level/AdBreakHandler.h"
#include "scenes/AdBreakPanels.h"

namespace {

using fixture::PurchaseFixture;

TEST_F(PurchaseFixture, TheAdBreakOfferBuysRemoveAdsThroughTheLevelsShop) {
    StartGame();
    Frames(3);
    AdBreakHandler& handler = *AdBreakHandler::current;
    const auto offer = [&] {
        handler.adBreakPanel_With_Inapps->SetActive(true);  // the break's offer is up
        Tap(scenes::kAdBreakRemoveAdsButtonName);
        ASSERT_TRUE(sdk::Billing::SheetShowing());
        Frames(2);
        EXPECT_TRUE(handler.adBreakPanel_With_Inapps->activeSelf());
    };
    offer();
    Tap(sdk::kPurchaseSheetCancelName);
    Frames(3);
    EXPECT_FALSE(handler.adBreakPanel_With_Inapps->activeSelf());
    EXPECT_TRUE(handler.loopRunning());
    EXPECT_EQ(Stored(Preferences::kRemoveAds.name, 0), 0);

    offer();
    Tap(sdk::kPurchaseSheetBuyName);
    Frames(4);
    EXPECT_FALSE(handler.adBreakPanel_With_Inapps->activeSelf());
    EXPECT_EQ(Stored(Preferences::kRemoveAds.name, 0), 1);
    EXPECT_FALSE(handler.loopRunning());
    EXPECT_TRUE(log.Contains(std::string(AdBreakHandler::kAdsRemovedEnd)));
}

}  // namespace
