/// @file PowerUpPurchaseTest.cpp
/// Buying a power-up when none is left: the dialog, cash, the shop, the
/// rewarded video and the closing flight.
#include "powerups/PowerUpsFixture.h"
#include "support/Services.h"

namespace {

using fixture::Y;

// These tests press a power-up button when none is left and follow the purchase to its end. With
// enough cash the press opens a dialog, which can be paid in cash, answered with a video or
// closed; with too little it asks for a video directly. The item is stored at once on payment, or
// when the video has been watched, but the badge changes only after the closing flight when the
// dialog was open. Throughout, the dialog has to remember which item it was opened for. SoldOut
// writes the preferences before starting the level, so the level begins with those values.
class PowerUpPurchase : public fixture::PowerUpsFixture {
protected:
    /// Level 7 with one stack on the board, no `name` left and `cash`.
    void SoldOut(const char* name, int cash) {
        engine::PlayerPrefs::SetInt(name, 0);
        engine::PlayerPrefs::SetInt("Cash", cash);
        PlayLevel(7);
        Place(CellsLike({{0, 0}})[0], {Y});
    }
    int VideoRequests() { return support::AdRequestsAt("RV", Corvanta::Placeholders::Selection2); }
};

TEST_F(PowerUpPurchase, BuyingForCashChargesThePriceAndFliesThePictureToItsButton) {
    SoldOut("Hammer", 500);
    Tap("HammerButton");
    ASSERT_TRUE(Shown("PowerUpsBuyPanel"));
    EXPECT_FALSE(PowerUps::isUseHammer);
    EXPECT_EQ(pu().powerUpNameText->text, "Hammer");
    EXPECT_EQ(pu().powerUpDescriptionText->text, pu().powerUpsData[0].Description);
    EXPECT_EQ(pu().powerUpBuyText->text, "150");
    EXPECT_EQ(pu().powerUpImagePanel->sprite, "hammer");
    // Where the picture rests before its flight. It has to be back there afterwards, or the next
    // dialog would open with it out of place.
    const engine::Vector3 rest = pu().powerUpImagePanel->transform().position();

    Tap("PowerUpBuyButton");
    // 500 - 150 = 350, both in the running game and in storage.
    EXPECT_EQ(Cash(), 350);
    EXPECT_EQ(Stored("Cash"), 350);
    EXPECT_EQ(Stored("Hammer"), 1);
    EXPECT_FALSE(Shown("PowerUpCrossButton"));
    // Nothing more can be bought or asked for until the flight is over.
    EXPECT_FALSE(ButtonNamed("PowerUpBuyButton")->interactable);
    EXPECT_FALSE(ButtonNamed("PowerUpRewardButton")->interactable);
    // The handlers are called directly because a disabled button would swallow a tap. They must
    // refuse by themselves, or the cash would fall to 200.
    pu().PowerUpBuyButton();
    pu().PowerUpRewardButton();
    EXPECT_EQ(Cash(), 350);
    EXPECT_EQ(VideoRequests(), 0);

    // 1 s of real time, then four steps of 0.5 s.
    Advance(2.9);
    EXPECT_TRUE(Shown("PowerUpsBuyPanel"));
    // One hammer is already stored, but the badge waits for the picture to arrive. It shows "+"
    // because the 350 left still covers the price.
    EXPECT_EQ(Badge(PowerUps::kHammer), "+");
    // 1 + 4 x 0.5 = 3 s, so the checks at 2.9 s and 3.1 s lie on either side of the end.
    Advance(0.2);
    EXPECT_FALSE(Shown("PowerUpsBuyPanel"));
    EXPECT_EQ(Badge(PowerUps::kHammer), "1");
    Frames(2);
    EXPECT_TRUE(Near(pu().powerUpImagePanel->transform().position(), rest));
    EXPECT_TRUE(pu().crossButton->activeSelf());
    EXPECT_TRUE(ButtonNamed("HammerButton")->interactable);
    EXPECT_TRUE(pu().buyButton->GetComponent<engine::Button>()->interactable);
    // -1 means that no item is being offered.
    EXPECT_EQ(pu().dialogItem(), -1);

    Tap("HammerButton");  // now it is used
    EXPECT_TRUE(PowerUps::isUseHammer);
}

TEST_F(PowerUpPurchase, ClosingDialogShrinksItsFrameTogetherWithItsContents) {
    SoldOut("Hammer", 500);
    Tap("HammerButton");
    engine::GameObject* frame = engine::ui::FindWidget("PowerUpsBuyPanelFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(&pu().buyPanelImage->gameObject(), frame)
        << "the frame is the panel image that fades";
    Tap("PowerUpBuyButton");

    // 1 s of real time, then the contents start to shrink.
    Advance(1.1);
    // Read about 0.1 s into the shrink and used as the common value, so the test does not depend
    // on the exact curve, only on the parts shrinking together.
    const float contents = pu().hexaBG->transform().localScale().x;
    EXPECT_LT(contents, 0.9f);
    EXPECT_FLOAT_EQ(frame->transform().localScale().x, contents)
        << "the frame stays full size while its contents shrink to specks";
    EXPECT_FLOAT_EQ(pu().buyButton->transform().localScale().x, contents);
    EXPECT_EQ(pu().powerUpImagePanel->transform().localScale().x, 1.f)
        << "the picture keeps its size for its flight";

    Advance(2.2);
    EXPECT_FALSE(Shown("PowerUpsBuyPanel"));
    engine::PlayerPrefs::SetInt("Hammer", 0);
    // The count was changed directly in the preferences, so the badge is told to read it again
    // before the button is pressed.
    pu().SetPowerUpText(PowerUps::kHammer);
    Tap("HammerButton");
    ASSERT_TRUE(Shown("PowerUpsBuyPanel"));
    // The closing left the frame shrunk, so its scale must be restored for the next dialog.
    EXPECT_FLOAT_EQ(frame->transform().localScale().x, 1.f) << "the next dialog opens whole";
}

TEST_F(PowerUpPurchase, DialogKeepsItsItemThroughAFailedVideoAndTheShop) {
    SoldOut("Swipe", 500);
    support::NoVideos();
    Tap("SwipeButton");
    ASSERT_EQ(pu().dialogItem(), PowerUps::kSwipe);
    Tap("PowerUpRewardButton");  // no video is ever ready
    EXPECT_EQ(VideoRequests(), 1);
    // The request was made and failed, so nothing is granted and the dialog stays open for another
    // try.
    EXPECT_EQ(Stored("Swipe"), 0);
    EXPECT_TRUE(Shown("PowerUpsBuyPanel"));

    CurrencyManager::Instance->SpendCash(400);  // the balance dropped below 120
    Tap("PowerUpBuyButton");
    EXPECT_TRUE(Shown("ShopPanel"));
    // The 100 left does not cover the price of 120, so the press opens the shop and takes nothing.
    EXPECT_EQ(Cash(), 100);
    // The shop is closed by hand, so that the next tap goes to the dialog, which is still open for
    // the swipe.
    gm().shopPanel->SetActive(false);

    CurrencyManager::Instance->AddCashSimple(100);
    Tap("PowerUpBuyButton");
    EXPECT_EQ(Stored("Swipe"), 1);
    EXPECT_EQ(Stored("Hammer"), 1) << "no hammer was bought instead";
    // 100 + 100 - 120 = 80, the price of the swipe and not the 150 of a hammer.
    EXPECT_EQ(Cash(), 80);
}

TEST_F(PowerUpPurchase, CrossClosesTheDialogWithNothingBought) {
    SoldOut("Reset", 500);
    Tap("ResetButton");
    ASSERT_TRUE(Shown("PowerUpsBuyPanel"));
    EXPECT_EQ(pu().powerUpImagePanel->sprite, "reset");
    Tap("PowerUpCrossButton");
    EXPECT_FALSE(Shown("PowerUpsBuyPanel"));
    EXPECT_EQ(pu().dialogItem(), -1);
    EXPECT_FALSE(pu().reset);
    // Called directly after the dialog has closed: with no item on offer the handler must not
    // charge for the last one.
    pu().PowerUpBuyButton();
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(Stored("Reset"), 0);
}

TEST_F(PowerUpPurchase, WithoutTheCashTheButtonAsksForAVideoAndOnlyAWatchedOneGrants) {
    using Answer = support::VideoAnswer;
    // One short of the price of 150.
    SoldOut("Hammer", 149);
    EXPECT_EQ(Badge(PowerUps::kHammer), "Ad");
    support::ScriptVideos(Answer::ClosedEarly, 0.5);
    Tap("HammerButton");
    Advance(1);
    EXPECT_FALSE(Shown("PowerUpsBuyPanel"));
    EXPECT_EQ(VideoRequests(), 1);
    EXPECT_EQ(Stored("Hammer"), 0);
    // A video closed early also clears the pending request, so a later answer cannot grant this
    // hammer.
    EXPECT_FALSE(pu().hammer);

    support::ScriptVideos(Answer::Completed, 0.5);
    Tap("HammerButton");
    EXPECT_EQ(Stored("Hammer"), 0) << "granted only once the video was watched";
    // The scripted answer comes 0.5 s after the request, so 0.6 s is just past it.
    Advance(0.6);
    EXPECT_EQ(Stored("Hammer"), 1);
    EXPECT_EQ(Badge(PowerUps::kHammer), "1");
    EXPECT_FALSE(Shown("PowerUpsBuyPanel"));
    // No dialog was opened, so there is no flight, and the cross button stays as it was for the
    // next one.
    EXPECT_TRUE(pu().crossButton->activeSelf());
    EXPECT_EQ(Cash(), 149);
}

TEST_F(PowerUpPurchase, AVideoWatchedFromTheOpenDialogGrantsItsItemAndClosesItWithTheFlight) {
    using Answer = support::VideoAnswer;
    SoldOut("Swipe", 500);
    Tap("SwipeButton");
    support::ScriptVideos(Answer::ClosedEarly, 0.5);
    Tap("PowerUpRewardButton");
    Advance(1);
    // Unlike a purchase, a video that was not watched to the end leaves the dialog open, so the
    // player can try again.
    EXPECT_TRUE(Shown("PowerUpsBuyPanel"));
    support::ScriptVideos(Answer::Completed, 0.5);
    Tap("PowerUpRewardButton");
    Advance(0.6);
    EXPECT_EQ(Stored("Swipe"), 1);
    // The hammer count has not moved: the video paid for the item the dialog was opened with.
    EXPECT_EQ(Stored("Hammer"), 1);
    EXPECT_EQ(Cash(), 500);
    EXPECT_TRUE(pu().purchaseCompleting());
    EXPECT_FALSE(Shown("PowerUpCrossButton"));
    // The flight takes 3 s from the grant, about 0.1 s of which has already passed.
    Advance(3.1);
    EXPECT_FALSE(Shown("PowerUpsBuyPanel"));
    EXPECT_EQ(Badge(PowerUps::kSwipe), "1");
}

}  // namespace
