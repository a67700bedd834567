/// @file PurchaseTest.cpp
/// A purchase from the level's shop through the store's sheet to its grant,
/// and every other way one can end: cancelled, declined, deferred, delivered
/// again at start-up, unknown, refused.
#include "frontend/PurchaseFixture.h"
#include "scenes/PurchaseObjects.h"

namespace {

using fixture::PurchaseFixture;

// Plays purchases through the level scene as a player would: a tap opens the store's sheet, the
// answer returns through InAppPurchaser, and the grant lands in the preferences. The tests then
// compare several traces of it: stored cash and flags, the store's ledger, the thank-you dialog
// and the log. A store script or ledger is written before StartGame, which brings the store up.
// Calling StartGame again acts as the next launch, because it rebuilds the engine and the process
// state while preferences, ledger and captured log carry over.
constexpr std::string_view kCoins1000 = "tilecairn.coins1000";

// Taps the sheet by hand instead of calling Buy, so the state between the open sheet and the
// store's answer can be checked.
TEST_F(PurchaseFixture, ACashPackBoughtThroughTheSheetIsGrantedThankedAndConfirmedOnce) {
    StartGame();
    const int before = Cash();
    OpenShop();
    EXPECT_EQ(engine::ui::FindWidget("Coins1000Price")->GetComponent<engine::Text>()->text,
              "$0.99");
    Tap("Coins1000Button");
    ASSERT_TRUE(sdk::Billing::SheetShowing());
    EXPECT_TRUE(Corvanta::Instance()->isOpenAdsPaused());
    // One purchase at a time: the shop's buttons wait, a second request is refused.
    EXPECT_FALSE(ButtonNamed("Coins3000Button")->interactable);
    // The other button is disabled by now, so the request goes straight to the purchaser to reach
    // its own refusal.
    InAppPurchaser::PurchaseItem(Corvanta::Placeholders::Shop, "tilecairn.coins3000",
                                 GameManager::instance->shopMainMenu.get());
    EXPECT_TRUE(log.Contains(InAppPurchaser::kAlreadyBuying));

    Tap(sdk::kPurchaseSheetBuyName);
    Frames(3);
    EXPECT_EQ(Cash(), before + 1000);
    EXPECT_EQ(Stored(Preferences::kOneInappPurchased.name), 1);
    EXPECT_TRUE(ThankYouShown());
    EXPECT_EQ(ThankYou(), "Congratulations ! The Product 1000 Cash  is Successfully Purchased.");
    // One entry for two requests: the refused coins3000 purchase left nothing in the store's
    // record.
    const auto ledger = sdk::Billing::Ledger();
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].state, "consumed");
    // This stored key, built from the transaction id, is what tells a later delivery of the same
    // transaction that it was already paid.
    EXPECT_EQ(Stored(InAppPurchaser::TransactionKey(ledger[0].transactionID)), 1);
    EXPECT_TRUE(ButtonNamed("Coins3000Button")->interactable);
    EXPECT_TRUE(log.Contains("inApp Purchases" + std::string(InAppPurchaser::kCallbackNotNull)));
    EXPECT_EQ(Corvanta::Instance()->Placeholder_inAppPurchase, Corvanta::Placeholders::Shop);

    // The counter counts up to the new balance.
    Advance(1.5);
    EXPECT_EQ(CurrencyManager::Instance->coinText->text, std::to_string(before + 1000));
    Tap(scenes::kAckOkButtonName);
    EXPECT_FALSE(ThankYouShown());
}

// Cancelling logs a failure reason, while a decline logs the store's message; both must leave
// cash, flags and ledger as they were.
TEST_F(PurchaseFixture, CancelAndDeclineGrantNothingAndEndThePauseOfOpenAds) {
    ScriptStore(R"({"purchase": {"units": {"tilecairn.coins3000": {"result": "decline",
                   "message": "Card expired"}}}})");
    StartGame();
    const int before = Cash();
    OpenShop();
    Tap("Coins1000Button");
    Tap(sdk::kPurchaseSheetCancelName);
    Frames(2);
    EXPECT_TRUE(log.Contains(
        "OnPurchaseFailed: FAIL. Product: 'tilecairn.coins1000', PurchaseFailureReason: "
        "UserCancelled"));
    EXPECT_TRUE(log.Contains("InApp: PurchaseFailed tilecairn.coins1000"));

    // Buy asserts that a sheet opens, which also shows that the cancelled purchase no longer
    // blocks a new one.
    Buy("Coins3000Button");
    EXPECT_TRUE(log.Contains(
        "OnPurchaseFailed: FAIL. Product: 'tilecairn.coins3000', PurchaseFailureDescription: "
        "Card expired"));
    EXPECT_TRUE(log.Contains("InApp: PurchaseFailed tilecairn.coins3000"));
    EXPECT_EQ(Cash(), before);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Preferences::kOneInappPurchased.name));
    EXPECT_FALSE(ThankYouShown());
    EXPECT_TRUE(sdk::Billing::Ledger().empty());
    // Both failures asked for the re-enable; it lands after its delay.
    EXPECT_EQ(log.Count("Corvanta: Call sent to Enable Temporary OpenAds Paused"), 2);
    Advance(Corvanta::kOpenAdsReenableDelay + 0.5);
    EXPECT_FALSE(Corvanta::Instance()->isOpenAdsPaused());
    EXPECT_TRUE(ButtonNamed("Coins1000Button")->interactable);
}

// While the payment is open the product id sits in m_PendingProducts; completion grants the cash
// and removes the id without another tap.
TEST_F(PurchaseFixture, ADeferredPaymentBlocksBuyingItAgainAndIsGrantedWhenItCompletes) {
    ScriptStore(R"({"purchase": {"result": "deferred", "completeAfter": 3}})");
    StartGame();
    const int before = Cash();
    OpenShop();
    // Buy steps five frames in all, far short of the three seconds the payment takes, so it is
    // still open at the next checks.
    Buy("Coins1000Button");
    EXPECT_EQ(InAppPurchaser::m_PendingProducts, std::vector<std::string>{std::string(kCoins1000)});
    EXPECT_EQ(Cash(), before);
    EXPECT_FALSE(ThankYouShown());

    // Buying it again starts nothing: the open payment is the purchase.
    log.Clear();
    Tap("Coins1000Button");
    EXPECT_FALSE(sdk::Billing::SheetShowing());
    EXPECT_TRUE(log.Contains("inApp PurchasesIndex Value0"));

    Advance(3.5);
    EXPECT_EQ(Cash(), before + 1000);
    EXPECT_TRUE(InAppPurchaser::m_PendingProducts.empty());
    EXPECT_TRUE(ThankYouShown());
    ASSERT_EQ(sdk::Billing::Ledger().size(), 1u);
    EXPECT_EQ(sdk::Billing::Ledger()[0].state, "consumed");
}

// An entry left unconfirmed in the ledger is delivered at start-up. With 300 stored and a pack of
// 6000 the balance becomes 6300, and a repeat of the same id must leave it there.
TEST_F(PurchaseFixture, APaidPurchaseLeftUnconfirmedIsGrantedAtTheNextStartOnceWithNoShopOpen) {
    WriteLedger({{{"id", "TC.0000-0000-0042"},
                  {"product", "tilecairn.coins6000"},
                  {"state", "unconfirmed"}}});
    Preferences::Set(Preferences::kCash, 300);
    StartGame();
    EXPECT_EQ(Cash(), 6300);
    // No shop is open at start-up, so there is no callback to hand the product to; the grant is
    // logged with PurchaseGranter's text instead.
    EXPECT_TRUE(log.Contains("inApp Purchases" + std::string(InAppPurchaser::kCallbackNull)));
    EXPECT_TRUE(log.Contains(std::string(PurchaseGranter::kGrantLog) + "tilecairn.coins6000"));
    EXPECT_TRUE(ThankYouShown());
    EXPECT_EQ(sdk::Billing::Ledger()[0].state, "consumed");
    EXPECT_TRUE(InAppPurchaser::m_CompletedProducts.empty());

    // Killed before the store heard of the confirmation: delivered again,
    // it finds its record and gives nothing more.
    WriteLedger({{{"id", "TC.0000-0000-0042"},
                  {"product", "tilecairn.coins6000"},
                  {"state", "unconfirmed"}}});
    StartGame();
    EXPECT_EQ(Cash(), 6300);
    EXPECT_TRUE(log.Contains("inApp PurchasesAlready granted transaction TC.0000-0000-0042"));
    // The repeat is confirmed although it paid nothing; left unconfirmed, it would be delivered
    // once more at the next start.
    EXPECT_EQ(sdk::Billing::Ledger()[0].state, "consumed");
}

// The pack has two parts with different rules: ad removal is restored from ownership, while the
// cash is paid with the purchase alone.
TEST_F(PurchaseFixture, AnOwnedPackDeliveredAgainRemovesAdsAgainButNeverPaysItsCashTwice) {
    StartGame();
    OpenShop();
    const int before = Cash();
    Buy("MegaPackButton");
    EXPECT_EQ(Cash(), before + 1000);
    EXPECT_EQ(sdk::Billing::Ledger()[0].state, "owned");

    // A new install keeps nothing but what the store knows: the next start
    // entitles again from the store's record alone.
    engine::PlayerPrefs::DeleteKey(
        InAppPurchaser::TransactionKey(sdk::Billing::Ledger()[0].transactionID));
    Preferences::Set(Preferences::kRemoveAds, 0);
    StartGame();
    // The transaction key was deleted above, so the cash is held back here without the help of
    // that record.
    EXPECT_EQ(Cash(), before + 1000);
    EXPECT_EQ(Stored(Preferences::kRemoveAds.name), 1);
    Frames(2);
    EXPECT_TRUE(Corvanta::Instance()->areAdsRemoved());
    EXPECT_FALSE(ThankYouShown());
    // And the store sells it only once.
    OpenShop();
    Tap("MegaPackButton");
    EXPECT_FALSE(sdk::Billing::SheetShowing());
}

TEST_F(PurchaseFixture, AnUnknownProductGrantsNothingSetsNoFlagAndShowsNoThanks) {
    WriteLedger({{{"id", "TC.0000-0000-0007"},
                  {"product", "tilecairn.mystery"},
                  {"state", "unconfirmed"}}});
    const int before = 200;
    Preferences::Set(Preferences::kCash, before);
    StartGame();
    EXPECT_EQ(Cash(), before);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Preferences::kOneInappPurchased.name));
    // With no key stored, a later delivery is not mistaken for one already granted.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(InAppPurchaser::TransactionKey("TC.0000-0000-0007")));
    EXPECT_FALSE(ThankYouShown());
    EXPECT_TRUE(log.Contains("Nothing to grant for product 'tilecairn.mystery'"));
    // Left unconfirmed: a version that knows the product can still grant it.
    EXPECT_EQ(sdk::Billing::Ledger()[0].state, "unconfirmed");

    // The shop's own answer is false too.
    EXPECT_FALSE(GameManager::instance->shopMainMenu->PurchaseSuccessful("tilecairn.mystery"));
}

TEST_F(PurchaseFixture, RestoreIsRefusedOnThisPlatformAndFailedStartUpRefusesPurchases) {
    StartGame();
    InAppPurchaser::restorePurchases(GameManager::instance->shopMainMenu.get());
    EXPECT_TRUE(
        log.Contains("RestorePurchases FAIL. Not supported on this platform. Current = "
                     "Android"));

    ScriptStore(R"({"initialize": {"outcome": "failure", "code": 1, "message": "no catalogue"}})");
    StartGame();
    EXPECT_TRUE(
        log.Contains("OnInitializeFailed InitializationFailureReason:NoProductsAvailable "
                     "with Message : no catalogue"));
    OpenShop();
    // With no catalogue the label keeps "Buy", where a working start shows $0.99.
    EXPECT_EQ(engine::ui::FindWidget("Coins1000Price")->GetComponent<engine::Text>()->text, "Buy");
    // The button still takes the tap, so the refusal comes from the purchaser, which opens no
    // sheet.
    Tap("Coins1000Button");
    EXPECT_TRUE(log.Contains(InAppPurchaser::kNotInitialized));
    EXPECT_FALSE(sdk::Billing::SheetShowing());
    EXPECT_EQ(purchaser().GetNoAdPrice(), "");
}

TEST_F(PurchaseFixture, AProductMissingFromTheStoreKeepsItsLabelAndCannotBeBought) {
    ScriptStore(R"({"missing": ["tilecairn.coins3000"]})");
    StartGame();
    purchaser().SKUS.resize(3);  // shorter lists than the game expects never crash
    // The store does know this product, as the $2.99 label below shows; the empty price comes from
    // the list cut to three entries.
    EXPECT_EQ(purchaser().GetNoAdPrice(), "");
    OpenShop();
    EXPECT_EQ(engine::ui::FindWidget("Coins3000Price")->GetComponent<engine::Text>()->text, "Buy");
    EXPECT_EQ(engine::ui::FindWidget("NoAdsPrice")->GetComponent<engine::Text>()->text, "$2.99");
    Tap("Coins3000Button");
    EXPECT_TRUE(log.Contains(InAppPurchaser::kNotAvailable));
    EXPECT_FALSE(sdk::Billing::SheetShowing());
}

}  // namespace
