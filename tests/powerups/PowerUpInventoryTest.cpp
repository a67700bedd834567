/// @file PowerUpInventoryTest.cpp
/// Unlocks, badges, the reset, the one-time pointers and the end of the
/// modes, on the real level screen.
#include <array>

#include "level/GameManager.h"
#include "powerups/PowerUpsFixture.h"

namespace {

using fixture::R;
using fixture::Y;
using scenes::Hex;

// These tests check what the power-up buttons show and allow on a running level. Stored
// preferences decide the counts, the cash and which pointers were already seen, so tests write
// them before the level starts and read them back afterwards. The rest follows a press: a locked
// button or one without a target does nothing, a reset replaces the offer, and a mode hides the
// normal controls until it ends. The mode flags are static, so the last test checks that a newly
// loaded level begins without them.
class PowerUpInventory : public fixture::PowerUpsFixture {};

TEST_F(PowerUpInventory, EachPowerUpUnlocksOnTheLevelsAboveItsUnlockLevel) {
    struct Case {
        int level;
        std::array<bool, 3> unlocked;
    };
    // Counted from k = 0, a power-up is open from level 2k + 2, that is from 2, 4 and 6. Both
    // sides of each step are in the table.
    for (const Case& c : {Case{1, {false, false, false}}, Case{2, {true, false, false}},
                          Case{3, {true, false, false}}, Case{4, {true, true, false}},
                          Case{5, {true, true, false}}, Case{6, {true, true, true}}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        Frames(1);
        for (int k = 0; k < 3; ++k) {
            const PowerUpData& entry = pu().powerUpsData[static_cast<size_t>(k)];
            const bool on = c.unlocked[static_cast<size_t>(k)];
            EXPECT_EQ(entry.isUnlocked, on) << entry.Name;
            // The count badge and the picture on the button are opposites: just one of them shows
            // at a time.
            EXPECT_EQ(entry.CountText->gameObject().parent()->activeSelf(), on) << entry.Name;
            EXPECT_EQ(entry.Image->gameObject().activeSelf(), !on) << entry.Name;
        }
    }
}

TEST_F(PowerUpInventory, AButtonDoesNothingWhileLockedOrWithNoStackOnTheBoard) {
    PlayLevel(3);
    // With a stack on the board, the lock is the one thing left that can stop the button.
    Place(CellsLike({{0, 0}})[0], {R, R});
    Tap("SwipeButton");  // swipe opens on level 4
    EXPECT_FALSE(PowerUps::isUseSwipe);
    EXPECT_FALSE(Shown("PowerUpsBuyPanel"));

    PlayLevel(7);  // an empty board
    Tap("HammerButton");
    EXPECT_FALSE(PowerUps::isUseHammer);
    // The press is ignored before anything is spent, so the hammer is still there.
    EXPECT_EQ(Stored("Hammer"), 1);
}

TEST_F(PowerUpInventory, BadgeShowsTheCountOrPlusWhenAffordableOrAdWhenNot) {
    struct Case {
        std::optional<int> count;
        int cash;
        const char* badge;
        bool coin;
    };
    // With no stored count the player has one. The price is 150, so 150 cash gives "+" and 149
    // gives "Ad", and a count of -1 is treated like 0. The coin shows for both "+" and "Ad".
    for (const Case& c :
         {Case{std::nullopt, 0, "1", false}, Case{3, 0, "3", false}, Case{0, 150, "+", true},
          Case{0, 149, "Ad", true}, Case{-1, 500, "+", true}}) {
        SCOPED_TRACE(c.badge);
        // Without this the count of an earlier case would still be stored, and the case with no
        // count could not be tested.
        engine::PlayerPrefs::DeleteAll();
        if (c.count) engine::PlayerPrefs::SetInt("Hammer", *c.count);
        engine::PlayerPrefs::SetInt("Cash", c.cash);
        StartLevel(7);
        Frames(1);
        EXPECT_EQ(Badge(PowerUps::kHammer), c.badge);
        EXPECT_EQ(pu().powerUpsData[0].coinImage->gameObject().activeSelf(), c.coin);
    }
}

TEST_F(PowerUpInventory, ResetReplacesOnlyTheUndroppedStacksWithAFullSetAndUsesOne) {
    PlayLevel(7);
    const std::vector<Hex> cells = CellsLike({{0, 0}, {3, 0}});
    Place(cells[0], {Y});
    // Held as Refs because the reset destroys stacks, and the test then asks which of them still
    // exist.
    const engine::Ref<TilesHolder> dropped = Offered(0);
    DragOnto(dropped.get(), cells[1]);
    // The dropped stack has left the offer by now, so indexes 0 and 1 are the two that remain.
    const engine::Ref<TilesHolder> left1 = Offered(0), left2 = Offered(1);

    // Still within the dropped stack's wait for its check: it keeps its drag
    // component, but it is on the board and stays.
    Tap("ResetButton");
    Frames(1);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(dropped->groundTile, Cell(cells[1]));
    EXPECT_FALSE(left1);
    EXPECT_FALSE(left2);
    // A full set of three comes back, not just the two that were removed.
    ASSERT_EQ(offer().offeredTileHolders().size(), 3u);
    for (const auto& stack : offer().offeredTileHolders()) {
        ASSERT_TRUE(stack);
        EXPECT_GT(stack->GetListSize(), 0);
    }
    EXPECT_EQ(offer().spawTilesHolCount, 3);
    EXPECT_TRUE(PowerUps::isUseReset);
    EXPECT_EQ(Stored("Reset"), 0);
    EXPECT_EQ(Badge(PowerUps::kReset), "+");  // 200 cash covers 100
    // After this wait every new stack must carry its drag component, or the player could not pick
    // it up.
    Advance(1.1);
    for (const auto& stack : offer().offeredTileHolders()) EXPECT_TRUE(DragOf(stack.get()));
}

TEST_F(PowerUpInventory, ResetWithNothingOnOfferCostsNothing) {
    PlayLevel(7);
    Place(CellsLike({{0, 0}})[0], {Y});
    // Without spawn points the reset clears the old stacks and has nowhere to put new ones, which
    // leaves the offer empty.
    offer().spawnPoints.clear();
    offer().ResetTileHolders();
    Frames(1);
    ASSERT_TRUE(offer().offeredTileHolders().empty());
    Tap("ResetButton");
    EXPECT_FALSE(PowerUps::isUseReset);
    EXPECT_EQ(Stored("Reset"), 1);
}

TEST_F(PowerUpInventory, UnlockPointerShowsOnceStoresItsFlagAndEndsWithTheButton) {
    // A new player has seen no pointer yet; the end of the intro shows one.
    for (const IntPrefKey& seen :
         {Preferences::kHammerPref, Preferences::kSwipePref, Preferences::kResetPref})
        Preferences::Set(seen, 0);
    StartLevel(2);
    // The limit of 12 s makes a pointer that never appears fail the checks below and not hang the
    // test.
    const double introEnd = Now() + 12;
    while (!Shown("HammerPointer") && Now() < introEnd) Frames(1);
    // The button needs a stack to aim at, so one known stack is placed before it is pressed.
    EmptyCells();
    Place(CellsLike({{0, 0}})[0], {Y});
    EXPECT_TRUE(Shown("HammerPointer"));
    EXPECT_TRUE(Shown("PowerUpTutorialBG"));
    EXPECT_FALSE(gm().touchActive);
    // The flag is stored as soon as the pointer shows, before the player has pressed anything.
    EXPECT_EQ(Stored("HammerPref"), 1);
    EXPECT_TRUE(pu().hammerPowerUpButton->interactable);
    // While the pointer is up, only the button it points to can be pressed, and touches on the
    // board are off.
    EXPECT_FALSE(pu().swipePowerUpButton->interactable);
    EXPECT_FALSE(pu().resetPowerUpoButton->interactable);

    Tap("HammerButton");
    EXPECT_FALSE(Shown("HammerPointer"));
    EXPECT_FALSE(Shown("PowerUpTutorialBG"));
    EXPECT_TRUE(gm().touchActive);
    EXPECT_TRUE(pu().swipePowerUpButton->interactable);
    EXPECT_TRUE(PowerUps::isUseHammer) << "the press also uses the hammer";

    PlayLevel(3);
    // The hammer is unlocked on level 3 as well, so its stored flag is what keeps the pointer from
    // coming back.
    pu().ActivateUnlockedTutorials();
    EXPECT_FALSE(Shown("HammerPointer"));
    EXPECT_TRUE(gm().touchActive);
}

TEST_F(PowerUpInventory, ModesEndWithoutUsingAnythingOnWinFailAndPause) {
    // A pointer to member lets the same steps run for each of the three flags, every time on a new
    // level.
    for (bool GameManager::*flag : {&GameManager::win, &GameManager::fail, &GameManager::pause}) {
        PlayLevel(7);
        Place(CellsLike({{0, 0}})[0], {Y});
        Tap("HammerButton");
        ASSERT_TRUE(PowerUps::isUseHammer);
        EXPECT_TRUE(Shown("HammerModePanel"));
        EXPECT_FALSE(Shown("PowerUps"));
        EXPECT_FALSE(Offered(0)->gameObject().activeSelf());
        // Sets the flag directly, without playing to a real win or fail. The mode has to notice it
        // within one frame.
        gm().*flag = true;
        Frames(1);
        EXPECT_FALSE(PowerUps::isUseHammer);
        EXPECT_FALSE(Shown("HammerModePanel"));
        EXPECT_TRUE(Shown("PowerUps"));
        EXPECT_TRUE(Offered(0)->gameObject().activeSelf());
        EXPECT_EQ(Stored("Hammer"), 1);
    }
}

TEST_F(PowerUpInventory, ANewLevelNeverStartsInAMode) {
    PlayLevel(7);
    Place(CellsLike({{0, 0}})[0], {Y});
    Tap("SwipeButton");
    ASSERT_TRUE(PowerUps::isUseSwipe);
    // Follows the old component, to show that the reload destroyed it and that the instance found
    // afterwards is another one.
    const engine::Ref<PowerUps> before(&pu());
    engine().scenes().LoadScene(GameManager::kGameSceneName);
    Frames(2);
    ASSERT_TRUE(PowerUps::instance);
    EXPECT_FALSE(before);
    EXPECT_FALSE(PowerUps::isUseSwipe);
    EXPECT_FALSE(PowerUps::isUseHammer);
    // A swipe component left behind would still belong to a mode that is no longer on.
    EXPECT_TRUE(engine().world().FindObjectsOfType<SwipePowerUpScript>(true).empty());
}

}  // namespace
