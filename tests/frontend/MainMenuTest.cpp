/// @file MainMenuTest.cpp
/// The real "MainMenu" scene: its labels, the start into the tutorial, Play,
/// the settings and shop panels with their motions and the bottom bar's
/// lock, the remove-ads button, free cash for a video, and the treasure box
/// with its price modes, claims and the no-video notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "economy/CurrencyManager.h"
#include "economy/Preferences.h"
#include "frontend/MainMenuController.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/media/Audio.h"
#include "platform/engine/media/TextResources.h"
#include "platform/engine/ui/UiQueries.h"
#include "platform/prefs/PlayerPrefs.h"
#include "powerups/PowerUpInventory.h"
#include "powerups/PowerUps.h"
#include "scenes/Scenes.h"
#include "services/Corvanta.h"
#include "support/Services.h"

namespace {

using engine::PlayerPrefs;
using Menu = MainMenuController;

// Opens the real menu scene with a chosen level and cash, taps its widgets by name and checks
// labels, panels, stored values, sounds and timing. Open builds a new engine each time, so its
// clock starts again near zero while the preferences written earlier in the test stay. Tests that
// care about timing note Now after a tap and step with AdvanceTo to just before and just after the
// expected moment. Where a widget would be locked or hidden, they call the menu's method directly.
class MainMenu : public ::testing::Test {
protected:
    // Takes audio_ by name, so audio_ must stay declared above audioScope_.
    MainMenu() : audioScope_(audio_) {}
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        engine::Audio::Reset();
    }
    void TearDown() override {
        // The engine goes first, so its objects are gone before the state shared by the whole
        // process is reset.
        engine_.reset();
        engine::ProcessState::ResetAll();
        engine::TextResources::ClearOverrides();
        engine::Audio::Reset();
    }

    /// Opens the real menu with the player on `level` holding `cash`.
    void Open(int level, int cash = Preferences::kGameplayStartingCash) {
        // Ends the previous menu before the reset, which allows a test to call Open several times
        // in a loop.
        engine_.reset();
        engine::ProcessState::ResetAll();
        // Level and cash must be stored before the scene loads, because the menu reads them as it
        // starts.
        PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, level);
        PlayerPrefs::SetInt(Preferences::kCash.name, cash);
        engine_ = std::make_unique<engine::Engine>();
        RegisterGameScenes(engine_->scenes());
        ASSERT_TRUE(engine_->scenes().LoadSceneImmediate(Menu::kMainMenuSceneName));
        engine_->StepFrames(1);
        ASSERT_TRUE(Menu::instance);
    }
    Menu& menu() { return *Menu::instance; }
    std::string Scene() const { return engine_->scenes().activeScene().name; }
    // Seconds since the engine was made, so after Open a time such as 0.9 can be passed to
    // AdvanceTo as it is.
    double Now() const { return engine_->time().unscaledTime; }
    void Advance(double seconds) { engine_->Advance(seconds); }
    void AdvanceTo(double realTime) {
        while (engine_->time().unscaledTime + 1e-9 < realTime) engine_->StepFrames(1);
    }
    /// Presses and releases the named widget as a finger would.
    bool Tap(std::string_view name) {
        // False means only that no such widget exists. A locked button still gives true, so tests
        // have to check the effect of a tap and not its result.
        engine::GameObject* widget = engine::ui::FindWidget(name);
        if (!widget) return false;
        engine::ui::TapWidget(*widget);
        // Lets the tap be handled before the test looks. A time noted after Tap is therefore two
        // frames late.
        engine_->StepFrames(2);
        return true;
    }
    bool Visible(std::string_view name) {
        // A widget that does not exist counts as not visible.
        engine::GameObject* widget = engine::ui::FindWidget(name);
        return widget && widget->activeInHierarchy();
    }
    static int Stored(const IntPrefKey& key) { return Preferences::Get(key); }
    int Clicks() const { return audio_.CountPlayed(SoundController::kClick); }
    int Whooshes() const { return audio_.CountPlayed(SoundController::kWhoosh); }
    bool VideoMode() {
        // Both signs are needed: the claim button carries the free sprite and the price text is
        // hidden.
        return menu().Claim_btn_In_TreasureBox->sprite == menu().FreeBtn_Sprite &&
               !menu().coins_Amount_Txt->gameObject().activeSelf();
    }

    engine::ScopedMemoryPrefs prefs_;
    engine::LogCapture log_;
    engine::RecordingAudioBackend audio_;
    engine::AudioBackendScope audioScope_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MainMenu, LabelsShowTheTutorialOrTheLevelWithTheCashAndPowerUpCounts) {
    struct Case {
        int level;
        const char* label;
    };
    // Level 0 is the tutorial and has no number; from level 1 on the number follows "LEVEL.".
    for (const Case& c : {Case{0, "TUTORIAL"}, Case{12, "LEVEL.12"}, Case{1, "LEVEL.1"}}) {
        SCOPED_TRACE(c.label);
        // Stored before Open, which does not clear preferences. The hammer count is never set
        // here, so the 1 below is what a new player starts with.
        PlayerPrefs::SetInt(Preferences::kReset.name, 4);
        Open(c.level, 321);
        EXPECT_EQ(menu().levelNumberText->text, c.label);
        EXPECT_EQ(menu().levelNumber, c.level);
        EXPECT_EQ(menu().cashText->text, "321");
        EXPECT_EQ(menu().Rest_Count_txt->text, "4");
        EXPECT_EQ(menu().Hammer_Count_txt->text, "1");
        // Home is the highlighted tab.
        EXPECT_TRUE(menu().homeActive->activeSelf());
        EXPECT_FALSE(menu().shopActive->activeSelf());
        EXPECT_EQ(engine::Time::targetFrameRate(), Menu::kFrameRate);
    }
}

TEST_F(MainMenu, AFirstTimePlayerGoesIntoTheTutorialAboutOneSecondAfterTheMenuOpens) {
    // Must exist before Open, so that the time of the scene load is recorded.
    fixture::TimedLog timed;
    Open(0);
    EXPECT_TRUE(Visible("LoadingScreen"));
    // The menu must still be up just before the full second; the log then gives the exact moment
    // of the load.
    AdvanceTo(0.9);
    EXPECT_EQ(Scene(), Menu::kMainMenuSceneName);
    AdvanceTo(1.3);
    EXPECT_EQ(Scene(), GameManager::kGameSceneName);
    const double loaded = timed.RealTimeOf("Scene loaded: Game");
    EXPECT_GE(loaded, 1.0);
    EXPECT_LE(loaded, 1.2);
}

TEST_F(MainMenu, PastTheTutorialTheMenuWaitsForPlayAndLoadsTheLevelOnceASecondAfterTheTap) {
    fixture::TimedLog timed;
    Open(12);
    // Well past the one second after which a player on the tutorial would have been taken away.
    AdvanceTo(3);
    EXPECT_EQ(Scene(), Menu::kMainMenuSceneName);
    EXPECT_FALSE(Visible("LoadingScreen"));
    ASSERT_TRUE(Tap("PlayButton"));
    const double tapped = Now();
    EXPECT_TRUE(Visible("LoadingScreen"));
    EXPECT_EQ(Clicks(), 1);
    // Called directly while the first start is still waiting. The single "Scene loaded" below
    // shows that it did not begin another.
    menu().PlayButton();  // a second tap while loading
    AdvanceTo(tapped + 0.9);
    EXPECT_EQ(Scene(), Menu::kMainMenuSceneName);
    AdvanceTo(tapped + 1.3);
    EXPECT_EQ(Scene(), GameManager::kGameSceneName);
    EXPECT_EQ(timed.Count("Scene loaded: Game"), 1);
    EXPECT_EQ(GameManager::instance->levelNo, 12);
}

TEST_F(MainMenu, ShopButtonTwiceOpensOnceAndTheBottomBarStaysDisabledForASecond) {
    Open(12);
    ASSERT_TRUE(Tap("ShopButton"));
    // The bar's lock runs for one second from the tap, so it is checked at 0.9 and again at 1.05.
    const double opened = Now();
    EXPECT_TRUE(menu().shopPanel->activeSelf());
    EXPECT_TRUE(menu().shopActive->activeSelf());
    EXPECT_FALSE(menu().homeActive->activeSelf());
    Tap("ShopButton");    // the bar is locked
    // Goes around the locked button, so the shop's own check has to hold. One click and one whoosh
    // in all show that neither attempt did anything.
    menu().ShopButton();  // and the open shop ignores another open
    AdvanceTo(opened + 0.9);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Whooshes(), 1);
    EXPECT_FALSE(menu().shopButton->interactable);
    EXPECT_FALSE(menu().homeButton->interactable);
    // The inner panel slid in from below.
    EXPECT_NEAR(menu().shopInsidePanel->transform().localPosition().y, 0, 0.01);
    AdvanceTo(opened + 1.05);
    EXPECT_TRUE(menu().shopButton->interactable);
    EXPECT_TRUE(menu().homeButton->interactable);

    // Closing (here by the home tab) locks the bar again for a second.
    ASSERT_TRUE(Tap("HomeButton"));
    const double closed = Now();
    EXPECT_FALSE(menu().shopButton->interactable);
    EXPECT_TRUE(menu().homeActive->activeSelf());
    // The closing motion is over by now but the lock is not: the panel is hidden while the bar
    // stays disabled.
    AdvanceTo(closed + 0.6);
    EXPECT_FALSE(menu().shopPanel->activeSelf());
    // The inner panel is put back at its resting place once the shop is hidden.
    EXPECT_EQ(menu().shopInsidePanel->transform().localPosition(), engine::Vector3::zero());
    EXPECT_FALSE(menu().homeButton->interactable);
    AdvanceTo(closed + 1.05);
    EXPECT_TRUE(menu().homeButton->interactable);
    EXPECT_TRUE(menu().shopButton->interactable);
    // If this counted as a close, it would lock the bar for another second.
    menu().ShopPanelCrossButton();  // closed already: nothing
    EXPECT_TRUE(menu().shopButton->interactable);
}

TEST_F(MainMenu, AShopClosedWhileItSlidesInEndsClosedAndOpensWholeAgain) {
    Open(12);
    // Read before the shop is first opened, as the measure for the backdrop after an interrupted
    // opening.
    const float full = menu().shopBG->alpha();
    ASSERT_TRUE(Tap("ShopButton"));
    // The slide takes longer than this, so the close meets the opening motion still under way.
    Advance(0.3);
    menu().ShopPanelCrossButton();  // the cross, half way in
    // Long enough for either motion to end. A slide-in that was not stopped would show as an open
    // panel or an inner panel out of place.
    Advance(0.6);
    EXPECT_FALSE(menu().shopPanel->activeSelf());
    EXPECT_EQ(menu().shopInsidePanel->transform().localPosition(), engine::Vector3::zero());
    // Closing locked the bar for a second, and the tap below needs it free.
    Advance(1);
    ASSERT_TRUE(Tap("ShopButton"));
    Advance(0.6);
    EXPECT_NEAR(menu().shopInsidePanel->transform().localPosition().y, 0, 0.01);
    EXPECT_FLOAT_EQ(menu().shopBG->alpha(), full);
}

TEST_F(MainMenu, SettingsCloseSlidesAndFadesOutAndOpeningBringsPanelAndBackdropBack) {
    Open(12);
    ASSERT_TRUE(Tap("SettingsButton"));
    // Read just after the tap and used only to show that the backdrop is not clear then; its full
    // value is the 0.6 checked at the end.
    const float full = menu().settingsBG->alpha();
    Advance(0.6);
    ASSERT_TRUE(menu().settingsPanel->activeSelf());
    EXPECT_NEAR(menu().settingsInsidePanel->transform().localPosition().y, 0, 0.01);
    ASSERT_TRUE(Tap("SettingsPanelCloseButton"));
    Advance(1.1);
    EXPECT_FALSE(menu().settingsPanel->activeSelf());
    EXPECT_FLOAT_EQ(menu().settingsBG->alpha(), 0);
    // Unlike the shop, the closed settings panel stays at its lower position with a clear
    // backdrop, so opening has to restore both.
    EXPECT_NEAR(menu().settingsInsidePanel->transform().localPosition().y, Menu::kSettingsClosedY,
                0.01);

    ASSERT_TRUE(Tap("SettingsButton"));
    Advance(0.6);
    EXPECT_NEAR(menu().settingsInsidePanel->transform().localPosition().y, 0, 0.01);
    EXPECT_GT(full, 0);
    EXPECT_FLOAT_EQ(menu().settingsBG->alpha(), 0.6f);
    // One each for the opening, the closing and the second opening.
    EXPECT_EQ(Whooshes(), 3);
}

TEST_F(MainMenu, TheSettingsSwitchesShowTheirOffMarkersAndStoreVibrationAndMusic) {
    // Stored before the menu opens, so the marker has to be right from the start and not only
    // after a tap.
    PlayerPrefs::SetInt(Preferences::kVibration.name, 0);
    Open(12);
    EXPECT_TRUE(SoundController::instance->vibrationOFF->activeSelf()) << "stored off at start";
    ASSERT_TRUE(Tap("SettingsButton"));
    Advance(0.6);
    // Vibration starts off, so this tap turns it on; music starts on, so the same kind of tap
    // turns it off and stores 0.
    ASSERT_TRUE(Tap("VibrationButton"));
    EXPECT_FALSE(Visible("VibrationButtonOff"));
    EXPECT_EQ(Stored(Preferences::kVibration), 1);
    ASSERT_TRUE(Tap("MusicButton"));
    EXPECT_TRUE(Visible("MusicButtonOff"));
    EXPECT_EQ(Stored(Preferences::kMusic), 0);
    // Tapped twice to see the marker come and go; the stored sound value is not checked here.
    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_TRUE(Visible("SoundButtonOff"));
    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_FALSE(Visible("SoundButtonOff"));
}

TEST_F(MainMenu, TheRemoveAdsButtonGoesFiveSecondsAfterTheMenuOpensWhenAdsAreRemoved) {
    Open(12);
    // Set once the menu is already up. The button still stays until the fifth second, and opening
    // and closing its panel does not change that.
    Corvanta::Instance()->_areAdsRemoved = true;
    ASSERT_TRUE(Tap("No_Ads_Btn_On_mainmenu"));
    EXPECT_TRUE(Visible("NoAdsPanel"));
    ASSERT_TRUE(Tap("Close_No_Ads_Btn"));
    EXPECT_FALSE(Visible("NoAdsPanel"));
    AdvanceTo(4.9);
    EXPECT_TRUE(Visible("No_Ads_Btn_On_mainmenu"));
    AdvanceTo(5.1);
    EXPECT_FALSE(Visible("No_Ads_Btn_On_mainmenu"));
    // The store's price of the remove-ads product (entry 3 of the list).
    EXPECT_EQ(menu().No_Ads_Inapp_Price_Txt->text, "$2.99");
}

TEST_F(MainMenu, FreeCoinsPayFiftyOnTheLiveBalanceThroughItsOwner) {
    Open(12, 300);
    // The balance moved after the menu read it (a spend elsewhere in the scene).
    ASSERT_TRUE(CurrencyManager::Instance->SpendCash(100));
    support::ScriptVideos(support::VideoAnswer::Completed, 0.5);
    ASSERT_TRUE(Tap("FreeCoinsButton"));
    Advance(1);
    EXPECT_EQ(Stored(Preferences::kCash), 250) << "never the stale 300 + 50";
    EXPECT_EQ(menu().cashText->text, "250");
    EXPECT_EQ(menu().currentCash, 250);
    // More time after the video, to catch a payment that comes twice.
    Advance(2);
    EXPECT_EQ(Stored(Preferences::kCash), 250) << "paid once";
}

// One selection with the cash held. The price is compared only when video is false, so the video
// cases leave it empty.
struct ModeCase {
    const char* name;
    int cash;
    void (Menu::*select)();
    bool video;
    const char* price;
};

TEST_F(MainMenu, TreasureSelectionShowsThePriceModeTheCashAllows) {
    // Each price is tried one coin short and at the exact sum: 149 and 150 for the move, 199 and
    // 200 for the reset. The hammer has no cash price here, so even 5000 leaves it on a video.
    const ModeCase cases[] = {
        {"move 149", 149, &Menu::Move_Btn_Pressed, true, ""},
        {"move 150", 150, &Menu::Move_Btn_Pressed, false, "150"},
        {"reset 199", 199, &Menu::Reset_Btn_Pressed, true, ""},
        {"reset 200", 200, &Menu::Reset_Btn_Pressed, false, "200"},
        {"hammer 5000", 5000, &Menu::hammer_Btn_Pressed, true, ""},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cash is read at the start, so each case needs a menu of its own.
        Open(12, c.cash);
        ASSERT_TRUE(Tap("TreasureButton"));
        (menu().*c.select)();
        EXPECT_EQ(VideoMode(), c.video);
        if (!c.video) {
            EXPECT_EQ(menu().Claim_btn_In_TreasureBox->sprite, menu().coinsBtn_Sprite);
            EXPECT_EQ(menu().coins_Amount_Txt->text, c.price);
        }
    }
}

TEST_F(MainMenu, SelectingHighlightsOnlyThePickedPowerUp) {
    Open(12);
    ASSERT_TRUE(Tap("TreasureButton"));
    ASSERT_TRUE(Tap("SwipeTreasureButton"));
    EXPECT_EQ(menu().Item_No, Menu::MoveItem);
    EXPECT_FALSE(menu().selector_Hammer_btn->activeSelf());
    EXPECT_TRUE(menu().selector_Move_btn->activeSelf());
    EXPECT_FALSE(menu().selector_Rest_btn->activeSelf());
    // The second pick has to take the highlight off the first one, not just add its own.
    ASSERT_TRUE(Tap("ResetTreasureButton"));
    EXPECT_EQ(menu().Item_No, Menu::ResetItem);
    EXPECT_FALSE(menu().selector_Move_btn->activeSelf());
    EXPECT_TRUE(menu().selector_Rest_btn->activeSelf());
}

TEST_F(MainMenu, ClaimingForCashSpendsThePriceAndAddsTwoWithAFlightThatPaysNothing) {
    // One paid claim: the button to pick, the cash held, the count that must rise by 2 and the
    // price.
    struct Case {
        const char* button;
        int cash;
        const IntPrefKey& key;
        int spent;
    };
    // The first case spends all it has, 200 of 200; the second keeps 30 of 180.
    const Case cases[] = {
        {"ResetTreasureButton", 200, Preferences::kReset, 200},
        {"SwipeTreasureButton", 180, Preferences::kSwipe, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Open(12, c.cash);
        const int before = Stored(c.key);
        // Compared after the claim, since a cash claim must not ask for an ad.
        const size_t videos = support::AdRequestCount();
        ASSERT_TRUE(Tap("TreasureButton"));
        ASSERT_TRUE(Tap(c.button));
        ASSERT_TRUE(Tap("ClaimButton"));
        // Checked right after the tap: the price and the power-ups are settled at once and do not
        // wait for the flying icons.
        EXPECT_EQ(Stored(Preferences::kCash), c.cash - c.spent);
        EXPECT_EQ(Stored(c.key), before + 2);
        EXPECT_EQ(support::AdRequestCount(), videos) << "no video for a cash claim";
        // The panel closes about a second and a half after the claim, between the checks at 1.4
        // and 1.6 seconds.
        Advance(1.4);
        EXPECT_TRUE(Visible("Trasure_Panel"));
        Advance(0.2);
        EXPECT_FALSE(Visible("Trasure_Panel"));
        // Time for the icons to land. Cash and label must still show only the price gone: 0 in the
        // first case, 30 in the second.
        Advance(3);
        EXPECT_EQ(Stored(Preferences::kCash), c.cash - c.spent)
            << "the icons' landing pays nothing";
        EXPECT_EQ(menu().cashText->text, std::to_string(c.cash - c.spent));
        EXPECT_EQ(menu().Item_No,
                  c.key.name == Preferences::kReset.name ? Menu::ResetItem : Menu::MoveItem)
            << "the selection stays after a claim";
    }
    // The menu still open is that of the last case, the swipe claim, so its label is the one to
    // compare.
    EXPECT_EQ(menu().Swipe_Count_txt->text, std::to_string(Stored(Preferences::kSwipe)));
}

TEST_F(MainMenu, ClaimWithNothingSelectedDoesNothing) {
    Open(12, 500);
    // Taken before the tap, because a claim with no selection must change no count, spend no cash
    // and ask for no video.
    const auto counts = PowerUpInventory::Counts();
    const size_t videos = support::AdRequestCount();
    ASSERT_TRUE(Tap("TreasureButton"));
    ASSERT_TRUE(Tap("ClaimButton"));
    Advance(2);
    EXPECT_EQ(Stored(Preferences::kCash), 500);
    EXPECT_EQ(PowerUpInventory::Counts(), counts);
    EXPECT_EQ(support::AdRequestCount(), videos);
    // A claim that went through would have closed the panel within these two seconds.
    EXPECT_TRUE(Visible("Trasure_Panel"));
}

TEST_F(MainMenu, AVideoClaimGrantsTwoAndAMissingVideoShowsTheNoticeForTwoSeconds) {
    // 100 is below the reset's price of 200, so the claim goes through a video and the cash must
    // stay at 100.
    Open(12, 100);
    ASSERT_TRUE(Tap("TreasureButton"));
    ASSERT_TRUE(Tap("ResetTreasureButton"));  // too little cash: a video claim
    const int reset = Stored(Preferences::kReset);
    support::ScriptVideos(support::VideoAnswer::Completed, 0.5);
    ASSERT_TRUE(Tap("ClaimButton"));
    Advance(1);
    EXPECT_EQ(Stored(Preferences::kReset), reset + 2);
    EXPECT_EQ(Stored(Preferences::kCash), 100);

    // The first claim's panel needs time to close before the treasure box is opened again.
    Advance(1);
    // From here a video request finds nothing, so the claim must end in the notice and leave the
    // hammer count alone.
    support::NoVideos();
    ASSERT_TRUE(Tap("TreasureButton"));
    ASSERT_TRUE(Tap("HammerTreasureButton"));
    const int hammer = Stored(Preferences::kHammer);
    ASSERT_TRUE(Tap("ClaimButton"));
    const double failed = Now();
    EXPECT_TRUE(Visible("RewardedVideoTextPanel"));
    EXPECT_TRUE(log_.Contains(Menu::kNoVideoLog));
    // The notice lasts two seconds, so it is looked for at 1.9 and must be gone at 2.1.
    AdvanceTo(failed + 1.9);
    EXPECT_TRUE(Visible("RewardedVideoTextPanel"));
    AdvanceTo(failed + 2.1);
    EXPECT_FALSE(Visible("RewardedVideoTextPanel"));
    EXPECT_EQ(Stored(Preferences::kHammer), hammer);
}

TEST_F(MainMenu, MonumentProgressReadsThreeCountsWithBadEntriesAsNoUpgrades) {
    struct Case {
        const char* stored;
        std::vector<int> counts;
    };
    // A bad or empty entry counts as 0 but keeps its place, so "x,,7" still gives 7 in third
    // position. Missing entries are filled with 0 and a fourth is dropped. 9999999999 does not fit
    // an int and becomes 0, while -1 is kept as it is.
    for (const Case& c :
         {Case{"3,1,0", {3, 1, 0}}, Case{"x,,7", {0, 0, 7}}, Case{"", {0, 0, 0}},
          Case{"2", {2, 0, 0}}, Case{"1,2,3,4", {1, 2, 3}}, Case{"-1,9999999999,5", {-1, 0, 5}}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(Menu::ParseProgress(c.stored), c.counts);
    }
}

TEST_F(MainMenu, PowerUpGrantsFromALevelGoThroughTheInventoryWithNoMenuUp) {
    PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 5);
    // Open cannot be used here, because it loads the menu and requires it to be there.
    engine_ = std::make_unique<engine::Engine>();
    RegisterGameScenes(engine_->scenes());
    ASSERT_TRUE(engine_->scenes().LoadSceneImmediate(GameManager::kGameSceneName));
    engine_->StepFrames(1);
    ASSERT_FALSE(Menu::instance);
    ASSERT_TRUE(PowerUps::instance);
    const int reset = Stored(Preferences::kReset);
    // The third argument is the reset count; the first two are left at 0.
    PowerUpInventory::Add(0, 0, 2);
    EXPECT_EQ(Stored(Preferences::kReset), reset + 2);
    const PowerUpData& entry = PowerUps::instance->powerUpsData[PowerUps::kReset];
    ASSERT_TRUE(entry.CountText);
    // No frame is stepped after the grant, so the level's label has to change within Add itself.
    EXPECT_EQ(entry.CountText->text, std::to_string(reset + 2));
}

}  // namespace
