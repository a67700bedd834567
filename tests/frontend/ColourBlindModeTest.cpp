/// @file ColourBlindModeTest.cpp
/// The colour-blind switch: stored under its own key and read at every scene
/// start, it puts each colour's symbol on every tile top (and takes it off)
/// at once; the menu's settings switch turns it and shows its state.
#include <gtest/gtest.h>

#include "board/ColourBlindMode.h"
#include "board/GameFixture.h"
#include "board/MovingTileAnimation.h"
#include "board/Tile.h"
#include "frontend/ColourBlindSwitch.h"
#include "frontend/MainMenuController.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/UiQueries.h"

namespace {

using engine::PlayerPrefs;

// Turns the colour-blind switch in code, in the pause panel and in the menu, and checks the tiles,
// the stored value and the switch's marker each time. The level tests use the fixture's engine and
// compare every standing tile through ExpectSymbols, mostly with no frame stepped after the
// switch, which is how they show that the change is immediate. The menu test runs an engine of its
// own.
class ColourBlindModeTest : public fixture::GameFixture {
protected:
    /// Every tile standing shows the symbol of its colour (or none).
    void ExpectSymbols(bool on) {
        const auto tiles = engine().world().FindObjectsOfType<Tile>();
        // With no tiles the loop below would pass without checking anything.
        ASSERT_FALSE(tiles.empty());
        for (const Tile* tile : tiles)
            ASSERT_EQ(tile->meshRenderer->topSymbol, on ? tile->colorId : -1) << tile->colorId;
    }
};

TEST_F(ColourBlindModeTest, StoredSwitchIsReadAtSceneStartAndSwitchingChangesTheBoardAtOnce) {
    StartLevel(4);
    Frames(2);
    ExpectSymbols(false);
    // Off is the state with nothing stored, and starting a level does not write the key.
    EXPECT_FALSE(PlayerPrefs::HasKey(ColourBlindMode::kKey));

    ColourBlindMode::Set(true);
    EXPECT_EQ(PlayerPrefs::GetInt(ColourBlindMode::kKey), 1);
    ExpectSymbols(true);
    // Stacks dealt later carry it too, and the next start reads it back.
    StartLevel(4, 2);
    Frames(2);
    // The second start did not call Set, so the value can only have come from the store.
    EXPECT_TRUE(ColourBlindMode::Enabled());
    ExpectSymbols(true);

    ColourBlindMode::Set(false);
    // Switching off stores a 0 and keeps the key; the fallback -1 would show if the key had been
    // removed.
    EXPECT_EQ(PlayerPrefs::GetInt(ColourBlindMode::kKey, -1), 0);
    ExpectSymbols(false);
}

TEST_F(ColourBlindModeTest, AFlyingTileShowsItsSymbolOnlyWithTheSwitchOn) {
    StartLevel(4);
    Frames(2);
    MovingTileAnimation* flight = MovingTileAnimation::instance.get();
    ASSERT_TRUE(flight);
    // Off comes first, then on, so the same flight object has to follow a change of the switch
    // between two flights.
    for (const bool on : {false, true}) {
        ColourBlindMode::Set(on);
        flight->SpawnCoins({0, 0.5f, 0}, 4, 10);
        int flying = 0, marked = 0;
        for (const auto& object : engine().world().objects()) {
            // Objects that are not active are skipped, so only tiles in the air are counted.
            if (object->name() != "MovingTile" || !object->activeInHierarchy()) continue;
            ++flying;
            if (const engine::GameObject* mark = object->FindChild("Symbol")) {
                ++marked;
                EXPECT_EQ(mark->GetComponent<engine::Image>()->sprite, "symbolStar");
            }
        }
        EXPECT_GT(flying, 0);
        // With the switch on each flying tile needs a symbol, so the two counts must match; with
        // it off none may have one.
        EXPECT_EQ(marked, on ? flying : 0);
        // The first flight has to be over before the second pass, or its unmarked tiles would be
        // counted there.
        Advance(10);  // they land and go
    }
}

TEST_F(ColourBlindModeTest, ThePausePanelSwitchChangesTheBoardAtOnce) {
    StartLevel(4);
    Frames(2);
    GameManager::instance->SettingsButton();
    // Lets the panel finish opening before its button is clicked.
    Advance(1);
    ASSERT_EQ(engine::ui::ClickButton("ColourBlindButton"), engine::ui::UiActionResult::Done);
    EXPECT_EQ(PlayerPrefs::GetInt(ColourBlindMode::kKey), 1);
    ExpectSymbols(true);
    ASSERT_EQ(engine::ui::ClickButton("ColourBlindButton"), engine::ui::UiActionResult::Done);
    ExpectSymbols(false);
}

TEST_F(ColourBlindModeTest, TheMenuSwitchTurnsItAndShowsWhichWay) {
    engine::ProcessState::ResetAll();
    // Any level past the tutorial will do: at level 0 the menu would leave for the tutorial by
    // itself after a second.
    engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 3);
    engine::Engine menu;
    RegisterGameScenes(menu.scenes());
    ASSERT_TRUE(menu.scenes().LoadSceneImmediate(MainMenuController::kMainMenuSceneName));
    menu.StepFrames(2);
    ASSERT_EQ(engine::ui::ClickButton("SettingsButton"), engine::ui::UiActionResult::Done);
    menu.Advance(1);
    engine::GameObject* button = engine::ui::FindWidget("ColourBlindButton");
    ASSERT_TRUE(button);
    engine::GameObject* mark = button->GetComponent<ColourBlindSwitch>()->onMarker.get();
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->activeSelf());
    // The first tap turns the switch on and stores 1, the second turns it off and stores 0.
    for (const int stored : {1, 0}) {
        ASSERT_EQ(engine::ui::ClickButton("ColourBlindButton"), engine::ui::UiActionResult::Done);
        menu.StepFrames(1);
        EXPECT_EQ(PlayerPrefs::GetInt(ColourBlindMode::kKey), stored);
        EXPECT_EQ(mark->activeSelf(), stored == 1);
    }
}

}  // namespace
