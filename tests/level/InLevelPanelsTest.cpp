/// @file InLevelPanelsTest.cpp
/// The level's pause panel, its switches, the remove-ads button and offer
/// and the shop button on the real "Game" scene, through the buttons a
/// player taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analytics/ByteBrewController.h"
#include "analytics/FirebaseGameLogicRemoteValuesSetup.h"
#include "frontend/AudioManagerOld.h"
#include "frontend/SoundController.h"
#include "level/CountDownTimer.h"
#include "level/LevelEndFixture.h"
#include "platform/engine/media/Audio.h"
#include "scenes/LevelPanels.h"
#include "services/Corvanta.h"

namespace {

using engine::GameObject;
using engine::ui::UiActionResult;

// Taps the buttons of the pause panel, the remove-ads offer and the shop by name, then checks
// flags, stored preferences, analytics events, ad requests and which panels are up. Open loads a
// level, gives the services a moment to start and runs the intro out, because the top bar cannot
// be used before that. OfferAfterWin writes the remote values after the level has loaded and
// before the win, which decides on the offer. Panels slide and fade over time, so a check on where
// one rests comes after an Advance long enough for the movement.
class InLevelPanels : public fixture::LevelEndFixture {
protected:
    void Open(int level) {
        StartWithCash(level, 100);
        Advance(0.2);  // the services are up
        OpenBoard();   // the intro hides the top bar's buttons until it ends
    }
    bool Has(std::string_view event) {
        const auto names = analytics().Names();
        return std::find(names.begin(), names.end(), event) != names.end();
    }
    float BodyY() { return gm().settingsInsidePanel->transform().localPosition().y; }
    float DimmerAlpha() { return gm().settingsBG->color.a; }
    /// Remote values as the remote configuration would hand them over.
    static void RemoteOffer(int every) {
        FirebaseGameLogicRemoteValuesSetup::CanShowRemoveAdPanel = true;
        FirebaseGameLogicRemoteValuesSetup::LevelAfterRemoveAdPanel = every;
    }
    /// Wins `level` and runs to the panel; whether the offer shows.
    bool OfferAfterWin(int level, int every) {
        StartLevel(level);
        Advance(0.2);
        RemoteOffer(every);
        WinToPanel();
        return gm().RemoveAdsPanel->activeSelf();
    }
};

TEST_F(InLevelPanels, PauseAsksForAnInterstitialAndHoldsTheLevelUntilResume) {
    Open(3);
    // The events are looked up by name alone, so records from the level's start are dropped first
    // and cannot answer for the pause.
    analytics().ClearRecords();
    ASSERT_EQ(Click("SettingButton"), UiActionResult::Done);
    EXPECT_EQ(RequestsAt("Inter", Corvanta::Placeholders::GamePlay), 1);
    EXPECT_TRUE(Has("level_pause"));
    EXPECT_TRUE(gm().pause);
    // The level and the clock keep separate pause flags, and the button has to set both: with only
    // the level's flag set, the countdown would run on.
    EXPECT_TRUE(gm().countDownTimer->isPaused);
    EXPECT_EQ(ByteBrewController::Instance->CurrentOpenedScreen, CurrentScreen::PausePanel);
    EXPECT_TRUE(gm().settingsPanel->activeSelf());

    Advance(0.6);
    ASSERT_EQ(Click("ResumeButton"), UiActionResult::Done);
    EXPECT_TRUE(Has("level_resume"));
    // Play goes on with the tap itself; only the panel takes about another second to leave.
    EXPECT_FALSE(gm().pause);
    EXPECT_FALSE(gm().countDownTimer->isPaused);
    Advance(1.1);  // slide, then fade
    EXPECT_FALSE(gm().settingsPanel->activeSelf());

    // Every opening asks again; the services layer's own limits decide.
    Click("SettingButton");
    // The count went from 1 to 2, so the second opening asked once and neither the resume nor the
    // close asked at all.
    EXPECT_EQ(RequestsAt("Inter", Corvanta::Placeholders::GamePlay), 2);
}

TEST_F(InLevelPanels, EveryPauseBringsTheBodyAndDimmerBackEvenDuringAClose) {
    Open(2);
    // The rest values are read before the first pause, since from then on the slide and the fade
    // change them.
    const float restY = BodyY();
    const float restAlpha = DimmerAlpha();
    Click("SettingButton");
    EXPECT_FLOAT_EQ(BodyY(), GameManager::kSettingsClosedY) << "it slides in from below";
    Advance(0.6);
    EXPECT_NEAR(BodyY(), restY, 0.5f);
    EXPECT_NEAR(DimmerAlpha(), restAlpha, 0.01f);

    Click("ResumeButton");
    Advance(1.1);
    ASSERT_FALSE(gm().settingsPanel->activeSelf());
    // Round 0 opens a fully closed panel, while round 1 opens it 0.3 s into the close that round 0
    // began. If a pause took the body's current position as its rest position, the body would end
    // too low here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Click("SettingButton");
        Advance(0.6);
        EXPECT_NEAR(BodyY(), restY, 0.5f);
        EXPECT_NEAR(DimmerAlpha(), restAlpha, 0.01f);
        EXPECT_TRUE(Widget("ResumeButton"));
        // Resume and pause again while the body is still sliding away: the
        // close is called off and the panel stays up.
        Click("ResumeButton");
        Advance(0.3);
    }
    Click("SettingButton");
    // Longer than the 1.1 s allowed for a whole close, so a hide left over from the interrupted
    // one would have happened by now.
    Advance(1.5);
    EXPECT_TRUE(gm().settingsPanel->activeSelf());
    EXPECT_NEAR(BodyY(), restY, 0.5f);
}

TEST_F(InLevelPanels, HomeReportsTheLevelAsFailedAndLoadsTheMenu) {
    Open(4);
    Click("SettingButton");
    Advance(0.6);
    // Cleared after the pause, so the one record expected below can only come from the home
    // button.
    support::FirebaseEvents().ClearRecords();
    ASSERT_EQ(Click("HomeButton"), UiActionResult::Done);
    Click("HomeButton");  // a second tap leaves no second report
    const auto records = support::FirebaseEvents().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().name, "LevelFailed");
    EXPECT_EQ(records.front().Param("LevelNo"), "4");
    // The fail reason is read as the last parameter, so this check depends on the order in which
    // the event is put together.
    EXPECT_EQ(records.front().parameters.back().second, "NotApplicable");
    Advance(1.1);
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    // The load takes an unknown number of frames. The time limit lets the test fail on the check
    // below instead of running forever.
    const double end = Now() + 3;
    while (engine().scenes().activeScene().name != GameManager::kMainMenuSceneName && Now() < end)
        Frames(1);
    EXPECT_EQ(engine().scenes().activeScene().name, GameManager::kMainMenuSceneName);
}

TEST_F(InLevelPanels, SoundButtonIsTheOneStoredEffectsSwitch) {
    Open(2);
    Click("SettingButton");
    Advance(0.6);
    ASSERT_TRUE(AudioManagerOld::Instance);
    GameObject* off = gm().settingsInsidePanel->FindChild("SoundButton/SoundOff");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->activeSelf());

    Click("SoundButton");
    EXPECT_FALSE(engine::Audio::effectsEnabled());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Preferences::kSound.name));

    // The next scene's controller shows the same, stored, switch.
    ReloadNow();
    EXPECT_FALSE(engine::Audio::effectsEnabled());
    EXPECT_TRUE(gm().settingsInsidePanel->FindChild("SoundButton/SoundOff")->activeSelf());
    SoundController::instance->setSound();  // the menu's switch turns the same one back on
    EXPECT_TRUE(engine::Audio::effectsEnabled());
    // Turning effects back on removes the key instead of storing a value, so a missing key stands
    // for on.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Preferences::kSound.name));
}

TEST_F(InLevelPanels, MusicFromThePausePanelIsStoredAndAStoredOffStartsTheSceneMuted) {
    Open(2);
    EXPECT_EQ(engine::Audio::fallback().music(), "BackgroundMusic");
    EXPECT_FALSE(engine::Audio::musicMuted());
    Click("SettingButton");
    Advance(0.6);
    Click("MusicButton");
    EXPECT_TRUE(engine::Audio::musicMuted());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Preferences::kMusic.name, -1), 0);
    Click("VibrationButton");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Preferences::kVibration.name, -1), 0);
    EXPECT_TRUE(gm().settingsInsidePanel->FindChild("VibrationButton/VibrationOff")->activeSelf());

    ReloadNow();
    EXPECT_TRUE(engine::Audio::musicMuted());
    EXPECT_TRUE(gm().settingsInsidePanel->FindChild("MusicButton/MusicOff")->activeSelf());
}

TEST_F(InLevelPanels, RemoteOfferShowsAfterEveryNthWonLevelAndClosesWithItsButton) {
    for (int level : {4, 5, 6, 10, 15, 16}) {
        SCOPED_TRACE(level);
        // With a step of 5, levels 5, 10 and 15 leave no remainder and show the offer; 4, 6 and 16
        // leave 4, 1 and 1 and do not.
        EXPECT_EQ(OfferAfterWin(level, 5), level % 5 == 0);
    }
    // Level 5 would be due with a step of 5. A step of zero has to be settled before a remainder
    // is taken, because dividing by zero is undefined.
    EXPECT_FALSE(OfferAfterWin(5, 0)) << "0 never shows it";
    EXPECT_TRUE(OfferAfterWin(7, -1)) << "-1 shows it after every level";

    ASSERT_TRUE(OfferAfterWin(15, 5));
    ASSERT_EQ(Click(scenes::kRemoveAdsCloseButton), UiActionResult::Done);
    EXPECT_FALSE(gm().RemoveAdsPanel->activeSelf());
    // The offer lies over the win panel, and closing it must leave that panel up so the player can
    // go on.
    EXPECT_TRUE(gm().winPanel->activeSelf());

    gm().RemoveAdsRemote();  // shown again, as at the next win
    EXPECT_FALSE(Widget(scenes::kRemoveAdsCloseButton)) << "the way out shows a moment later";
    Advance(scenes::kRemoveAdsCloseDelay + 0.1);
    EXPECT_TRUE(Widget(scenes::kRemoveAdsCloseButton));
}

TEST_F(InLevelPanels, StoredRemovedAdsHideTheButtonAndOfferEvenWhenTheRemoteOfferWouldShow) {
    // Stored before the level loads, so the scene starts with the ads already removed.
    engine::PlayerPrefs::SetInt(Preferences::kRemoveAds.name, 1);
    StartLevel(3);
    Frames(2);
    // -1 would show the offer after every level, so only the stored purchase can keep it away
    // here.
    RemoteOffer(-1);
    EXPECT_FALSE(gm().RemoveAdsBtn->gameObject().activeSelf());
    WinToPanel();
    EXPECT_FALSE(gm().RemoveAdsPanel->activeSelf());
    EXPECT_FALSE(gm().RemoveAdsBtn->gameObject().activeSelf());
}

TEST_F(InLevelPanels, AdsRemovedDuringTheLevelHideTheButtonAndOfferAtOnce) {
    ASSERT_TRUE(OfferAfterWin(3, -1));
    Corvanta::Instance()->removeAds();  // the purchase went through
    // One frame is enough: the button and the open offer go without a reload or another win.
    Frames(1);
    EXPECT_FALSE(gm().RemoveAdsPanel->activeSelf());
    EXPECT_FALSE(gm().RemoveAdsBtn->gameObject().activeSelf());
}

TEST_F(InLevelPanels, ShopButtonOpensTheShopAndItsCrossClosesIt) {
    Open(2);
    ASSERT_EQ(Click(scenes::kShopOpenButton), UiActionResult::Done);
    EXPECT_TRUE(gm().shopPanel->activeSelf());
    Advance(0.6);  // it pops in
    EXPECT_NEAR(gm().shopInsidePanel->transform().localScale().x, 1, 1e-3);
    ASSERT_EQ(Click("ShopPanelCrossButton"), UiActionResult::Done);
    // Checked with no time passing, since the shop closes within the tap, unlike the pause panel,
    // which slides away first.
    EXPECT_FALSE(gm().shopPanel->activeSelf());
}

TEST_F(InLevelPanels, StartGameSwapsTheStartOverlayForTheGamePanel) {
    Open(2);
    // Switched off by hand, so that finding it active afterwards can only be the work of
    // StartGame.
    gm().gamePanel->SetActive(false);
    gm().StartGame();
    EXPECT_FALSE(gm().startPanel->activeSelf());
    EXPECT_TRUE(gm().gamePanel->activeSelf());
}

}  // namespace
