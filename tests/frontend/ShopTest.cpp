/// @file ShopTest.cpp
/// Both shops on their real scenes: the offer countdown, what each product
/// grants, the VIP pop-up, cash for a video, and the menu's remove-ads offer.
#include <chrono>
#include <optional>

#include "economy/MovingCashMainMenuController.h"
#include "frontend/MainMenuController.h"
#include "frontend/PurchaseFixture.h"
#include "frontend/Shop.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/time/Clock.h"
#include "powerups/PowerUps.h"
#include "scenes/PurchaseObjects.h"
#include "scenes/ShopPanel.h"
#include "support/Services.h"

namespace {

using fixture::PurchaseFixture;

// Runs the level's shop and the main menu's shop on their own scenes and checks that both give the
// same goods for the same product id. StartGame or StartMenu has to run before levelShop or
// menuShop, since both reach the shop through a scene singleton. Wall time comes from a clock
// moved by hand and sound from a recorder, so stored start times and played clips can be compared
// exactly. Preferences outlive each scene start, so the loops put them back to known values before
// every case.
class ShopTest : public PurchaseFixture {
protected:
    ShopTest() : audioScope_(audio_) {}
    ShopCommon& levelShop() { return *GameManager::instance->shopMainMenu; }
    Shop& menuShop() { return *MainMenuController::instance->shop; }
    void OpenMenuShop() {
        MainMenuController::instance->ShopButton();
        Advance(1);  // the panel slides in
    }
    std::string Label(std::string_view name) {
        return engine::ui::FindWidget(name)->GetComponent<engine::Text>()->text;
    }
    bool VipShown() { return menuShop().VipPackCG->gameObject().activeSelf(); }
    // Whole seconds since the epoch, the form in which the offer's start time is stored.
    static long long Epoch(engine::Clock::TimePoint t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    }

    // Stepping frames leaves this clock alone. Its fixed start also keeps the stored time
    // 2100000000 in the future, whatever day the tests run.
    engine::ManualClock clock_{engine::Clock::TimePoint(std::chrono::seconds(1'800'000'000))};
    engine::RecordingAudioBackend audio_;
    // Declared after audio_, so the recorder exists before the scope takes it and outlives the
    // scope.
    engine::AudioBackendScope audioScope_;
};

// Fractions are cut off and whole hours dropped: 61 gives 01:01, 59.9 gives 00:59, and a full 3600
// gives 00:00 rather than 60:00.
TEST(ShopTimerText, MinutesAndSecondsWithinTheHour) {
    const std::pair<float, const char*> cases[] = {
        {3599.5f, "59:59"}, {59.9f, "00:59"}, {3600.f, "00:00"}, {61.f, "01:01"}, {0.4f, "00:00"}};
    for (const auto& [left, label] : cases) EXPECT_EQ(ShopCommon::TimerText(left), label) << left;
}

// An offer lasts 3600 seconds from its stored start, so a start 600 seconds ago leaves 3000. A
// start that cannot be used is replaced by the current time.
TEST_F(ShopTest, TheOfferRunsFromTheStoredStartAndStartsAgainWhenItCannotBeUsed) {
    const long long now = Epoch(engine::Clock::Now());
    struct Case {
        std::optional<std::string> stored;
        float left;  ///< what the countdown holds once the shop opens
    };
    const Case cases[] = {
        {std::nullopt, 3600},               // a first offer
        {"not a time", 3600},               // unreadable: a new offer
        {"", 3600},                         // empty
        {"2100000000", 3600},               // ahead of the clock
        {std::to_string(now - 600), 3000},  // ten minutes in
    };
    for (const Case& c : cases) {
        if (c.stored)
            Preferences::Set(Preferences::kStartTime, *c.stored);
        else
            engine::PlayerPrefs::DeleteKey(Preferences::kStartTime.name);
        StartGame();
        OpenShop();
        // OpenShop has already run two frames, so the countdown may sit slightly below the
        // expected value.
        EXPECT_NEAR(levelShop().timer, c.left, 0.1f) << c.stored.value_or("(none)");
        if (c.left == 3600) {
            EXPECT_EQ(Preferences::Get(Preferences::kStartTime), std::to_string(now));
        }
    }
    // Belongs to the last case in the table: 3000 seconds less the frames already run is just
    // under 50:00, and cutting the fraction gives 49:59.
    EXPECT_EQ(Label(scenes::kShopTimerTextName), "49:59");

    // One second before the hour is up: the offer starts over, showing 00:00.
    Preferences::Set(Preferences::kStartTime, std::to_string(now - 3599));
    StartGame();
    OpenShop();
    // The countdown runs on frames, while a new start is stamped from the clock. Moving the clock
    // five seconds makes that stamp differ from the one at opening. About 60 frames use up the
    // last second, so 90 are enough, and stopping on the very frame of the restart catches the
    // 00:00 label.
    clock_.Advance(std::chrono::seconds(5));
    for (int frame = 0;
         frame < 90 && Preferences::Get(Preferences::kStartTime) != std::to_string(now + 5);
         ++frame)
        Frames(1);
    EXPECT_EQ(Preferences::Get(Preferences::kStartTime), std::to_string(now + 5));
    EXPECT_EQ(Label(scenes::kShopTimerTextName), "00:00");
    Frames(1);
    EXPECT_EQ(Label(scenes::kShopTimerTextName), "59:59");
}

TEST_F(ShopTest, EveryProductGrantsTheSameInBothShopsAndUnknownIdsNothing) {
    struct Case {
        std::string_view id;
        int cash, each;
        bool noAds;
    };
    const ShopProductIds ids;
    const Case cases[] = {{ids.MegaPackId, 1000, 0, true},   {ids.ElitePackId, 5000, 0, true},
                          {ids.PowerUpsId, 1000, 10, false}, {ids.NoAdsId, 0, 0, true},
                          {ids.Coins1000Id, 1000, 0, false}, {ids.Coins3000Id, 3000, 0, false},
                          {ids.Coins6000Id, 6000, 0, false}, {"tilecairn.other", 0, 0, false}};
    for (bool menu : {false, true}) {
        for (const Case& c : cases) {
            // Restored for every case, or the grants of earlier products would add up in the
            // preferences.
            Preferences::Set(Preferences::kCash, 100);
            Preferences::Set(Preferences::kRemoveAds, 0);
            for (const IntPrefKey* k :
                 {&Preferences::kHammer, &Preferences::kSwipe, &Preferences::kReset})
                Preferences::Set(*k, 1);
            menu ? StartMenu() : StartGame();
            ShopCommon& shop = menu ? static_cast<ShopCommon&>(menuShop()) : levelShop();
            const std::string where = std::string(menu ? "menu " : "level ") + std::string(c.id);
            // The shop must answer true exactly when something is granted: the power-up pack sums
            // to 1010, remove-ads to 1, and the unknown id to 0.
            EXPECT_EQ(shop.PurchaseSuccessful(c.id), c.cash + c.each + c.noAds > 0) << where;
            EXPECT_EQ(Cash(), 100 + c.cash) << where;
            EXPECT_EQ(Stored(Preferences::kReset.name), 1 + c.each) << where;
            EXPECT_EQ(Stored(Preferences::kRemoveAds.name), c.noAds ? 1 : 0) << where;
        }
    }
    // The level's buttons show the new counts at once.
    StartGame();
    // The loop's last case stored one hammer and granted nothing, so ten more make the 11 expected
    // on the button.
    levelShop().PurchaseSuccessful(ids.PowerUpsId);
    EXPECT_EQ(
        PowerUps::instance->powerUpsData[static_cast<size_t>(PowerUps::kHammer)].CountText->text,
        "11");
}

TEST_F(ShopTest, TheVipPackPopsInAndOutAndBuysTheMegaPack) {
    StartMenu();
    OpenMenuShop();
    audio_.Clear();
    Tap("VipPackButton");
    ASSERT_TRUE(VipShown());
    // Samples the pop-in between its two sounds: the whoosh must still be missing here and present
    // a tenth of a second later.
    Advance(0.35);
    EXPECT_EQ(audio_.PlayedNames(), std::vector<std::string>{"pop"});
    Advance(0.1);
    EXPECT_EQ(audio_.PlayedNames(), (std::vector<std::string>{"pop", "whoosh"}));
    Advance(1.5);
    for (const auto& item : menuShop().popUiItems)
        EXPECT_FLOAT_EQ(item->transform().localScale().x, 1);

    const int before = Cash();
    Tap("VipPackBuyButton");
    Tap(sdk::kPurchaseSheetBuyName);
    Frames(3);
    EXPECT_EQ(Cash(), before + 1000);
    EXPECT_EQ(Stored(Preferences::kRemoveAds.name), 1);
    EXPECT_EQ(ThankYou(), "Congratulations ! The Product Mega Pack  is Successfully Purchased.");

    Tap(scenes::kAckOkButtonName);
    // Drops the sounds made so far, so the list below holds those of the closing animation alone.
    audio_.Clear();
    Tap("VipPackCloseButton");
    Advance(1.5);
    EXPECT_EQ(audio_.PlayedNames(), (std::vector<std::string>{"pop", "whoosh"}));
    EXPECT_FALSE(VipShown());
}

TEST_F(ShopTest, CashForAVideoPaysOneHundredOnceInBothScenesAndNeverTheLevelReward) {
    for (bool menu : {false, true}) {
        Preferences::Set(Preferences::kCash, 100);
        menu ? StartMenu() : StartGame();
        // Noted before the video, because the payment must raise the balance without touching the
        // level's reward.
        const int levelReward = CurrencyManager::Instance->levelCash;
        menu ? OpenMenuShop() : OpenShop();
        support::ScriptVideos(support::VideoAnswer::Completed, 0.5);
        Tap(scenes::kFreeCashButtonName);
        Advance(8);
        EXPECT_EQ(Cash(), 200) << (menu ? "menu" : "level");
        EXPECT_EQ(CurrencyManager::Instance->currentCash, 200);
        EXPECT_EQ(CurrencyManager::Instance->levelCash, levelReward);
    }
}

TEST_F(ShopTest, RemoveAdsFromTheMenuHidesItsOfferAndShowsTheStorePriceThere) {
    StartMenu();
    Advance(5.5);
    EXPECT_EQ(MainMenuController::instance->No_Ads_Inapp_Price_Txt->text, "$2.99");
    MainMenuController::instance->NoAdsBtnMain();
    Frames(1);
    Tap("NoAdsBuyButton");
    Tap(sdk::kPurchaseSheetBuyName);
    Frames(3);
    EXPECT_FALSE(MainMenuController::instance->NoAdsPanel->activeSelf());
    EXPECT_EQ(Stored(Preferences::kRemoveAds.name), 1);
    Frames(2);
    EXPECT_TRUE(Corvanta::Instance()->areAdsRemoved());
}

}  // namespace
