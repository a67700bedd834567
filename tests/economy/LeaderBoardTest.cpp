/// @file LeaderBoardTest.cpp
/// The simulated leaderboard on the real "Game" scene after a won level:
/// the world board around the stored rank, the climb with its counting
/// copy, the local board, the reward paid once whatever the player presses.
#include <set>
#include <string>
#include <vector>

#include "analytics/byteBrewConfig.h"
#include "economy/MultiplayerHandler.h"
#include "economy/ProfileData.h"
#include "frontend/MainMenuController.h"
#include "level/LevelEndFixture.h"

namespace {

using namespace fixture;

// Level 3 asks for 120 pieces: the base reward is 60.
constexpr int kBoardLevel = 3;
constexpr int kBoardBase = 60;
// Not zero, so the stored cash tells the cases apart: 100 unpaid, 160 paid once, 220 paid twice.
constexpr int kBoardStart = 100;

// Wins a level with the board switched on and checks the animation at offsets from the frame in
// which the board was asked for. WinToLeaderBoard supplies that frame's time, and the tests add
// their offsets to it. Rows, moving copy, stored rank and cash are then compared at each stop,
// because they change at different moments of the climb.
class LeaderBoard : public LevelEndFixture {
protected:
    static MultiplayerHandler& handler() { return *MultiplayerHandler::instance; }
    static WinLosePanel& ui() { return handler().winLosePanelUi; }
    static int StoredRank() { return engine::PlayerPrefs::GetInt(Preferences::kPlayerRank.name); }

    /// Wins with the leaderboard switched on and runs to the frame the
    /// leaderboard is asked for; returns that time.
    double WinToLeaderBoard(int rank) {
        StartWithCash(kBoardLevel, kBoardStart);
        // A rank of 0 leaves the key unset, so the game has to draw a first rank itself.
        if (rank > 0) engine::PlayerPrefs::SetInt(Preferences::kPlayerRank.name, rank);
        byteBrewConfig::Instance->GeneralData.ShowLeaderBoardLevelComplete = true;
        WinToPanel();
        // A limit, so a board that never comes fails the check below instead of looping forever.
        const double end = Now() + 10;
        // Single frames keep the returned time exact to one frame; the tests check moments as
        // little as 0.05 s from an event.
        while (engine::PlayerPrefs::GetInt(Preferences::kMultiplayerPlayed.name) != 1 &&
               Now() < end)
            Frames(1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Preferences::kMultiplayerPlayed.name), 1);
        return Now();
    }
    static std::vector<int> Ranks(const std::vector<engine::Ref<LeaderBoardItem>>& rows) {
        std::vector<int> ranks;
        // stoi stops at a thousands separator and would read "5,500" as 5, so this suits the rows,
        // which hold plain digits, and not the counting copy.
        for (const auto& row : rows) ranks.push_back(std::stoi(row->rankText->text));
        return ranks;
    }
    static std::vector<int> Consecutive(int first, int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(first + i);
        return v;
    }
};

TEST_F(LeaderBoard, FirstResultStoresARankFrom5000To5999AndTheNameYou) {
    WinToLeaderBoard(0);
    const int rank = StoredRank();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Preferences::kPlayerName.name));
    // Read from the store: the name has to be saved, not merely shown.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Preferences::kPlayerName.name), "You");
    EXPECT_GE(rank, 5000);
    EXPECT_LE(rank, 5999);
    EXPECT_EQ(ui().worldPlayerItem->rank(), rank);
}

TEST_F(LeaderBoard, AWinAt5500ClimbsFromRow7ToRow2AndEndsAt5495) {
    const double shown = WinToLeaderBoard(5500);
    ASSERT_EQ(ui().worldLeaderBoardItems.size(), 10u);
    // Row 7 of a board starting at 5493 is 5500. The climb of five ranks ends on 5495, which is
    // row 2 of the same board.
    EXPECT_EQ(Ranks(ui().worldLeaderBoardItems), Consecutive(5493, 10));
    EXPECT_EQ(ui().worldPlayerItem.get(), ui().worldLeaderBoardItems[7].get());
    EXPECT_EQ(ui().worldPlayerItem->nameText->text, "You");
    std::set<std::string> names;
    for (const auto& row : ui().worldLeaderBoardItems) names.insert(row->nameText->text);
    EXPECT_EQ(names.size(), 10u) << "no name twice on a board";

    // Board in at 0.5 s, the player's row lifted at 1.5 s.
    AdvanceTo(shown + 0.45);
    EXPECT_FALSE(ui().leaderBoardBg->activeSelf());
    AdvanceTo(shown + 1.45);
    EXPECT_TRUE(ui().leaderBoardBg->activeSelf());
    EXPECT_FALSE(ui().movingPlayerItem());
    AdvanceTo(shown + 2.45);
    ASSERT_TRUE(ui().movingPlayerItem());
    EXPECT_EQ(ui().movingPlayerItem()->rankText->text, "5500");
    // The copy is up but has not begun to count, and the stored rank is still the old one.
    EXPECT_EQ(StoredRank(), 5500);
    // The count runs from 2.5 s for 1 s with thousands separators.
    AdvanceTo(shown + 2.52);
    EXPECT_EQ(ui().movingPlayerItem()->rankText->text, "5,500");
    EXPECT_EQ(ui().worldLeaderBoardItems[7]->rankText->text, "5500");
    // The new rank is stored as the count begins, so leaving during the animation does not lose
    // it.
    EXPECT_EQ(StoredRank(), 5495);
    EXPECT_TRUE(ui().movingPlayerItem()->arrowImg->gameObject().activeSelf());
    AdvanceTo(shown + 3.55);
    EXPECT_EQ(ui().movingPlayerItem()->rankText->text, "5,495");
    EXPECT_FALSE(ui().movingPlayerItem()->arrowImg->gameObject().activeSelf());
    EXPECT_EQ(StoredCash(), kBoardStart) << "paid when the row has settled";
    AdvanceTo(shown + 4.05);
    EXPECT_EQ(ui().destinationRow(), 2);
    EXPECT_EQ(StoredCash(), kBoardStart + kBoardBase);

    // The local board around half the new rank.
    EXPECT_EQ(Ranks(ui().localLeaderBoardItems), Consecutive(2745, 7));
    // Half of 5495, cut to an integer, is 2747, which is row 2 of a board starting at 2745.
    EXPECT_EQ(ui().localLeaderBoardItems[2]->nameText->text, "You");
    Click("LocalTab");
    EXPECT_TRUE(ui().localLeaderBoardScroll->gameObject().activeSelf());
    EXPECT_FALSE(ui().worldLeaderBoardScroll->gameObject().activeSelf());

    // 2 s after the flight starts the multiplier bar comes in.
    AdvanceTo(shown + 6.1);
    EXPECT_TRUE(gm().rewardBar->activeSelf());
}

TEST_F(LeaderBoard, AShortNameListStillFillsEveryRowAndTheResultEnds) {
    StartWithCash(kBoardLevel, kBoardStart);
    ASSERT_TRUE(ProfileData::instance);
    // Replaced before the win, since the rows take their names when the board is filled. Three
    // names have to serve nine rows.
    ProfileData::instance->profileDatabase.names = {"Ann", "Bo", "Cy"};
    engine::PlayerPrefs::SetInt(Preferences::kPlayerRank.name, 5500);
    byteBrewConfig::Instance->GeneralData.ShowLeaderBoardLevelComplete = true;
    WinToPanel();
    Advance(12);
    // A multiset keeps repeated names, so its size counts rows rather than different names.
    std::multiset<std::string> names;
    for (const auto& row : ui().worldLeaderBoardItems)
        if (row.get() != ui().worldPlayerItem.get()) names.insert(row->nameText->text);
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(names.count("Ann") + names.count("Bo") + names.count("Cy"), 9u);
    EXPECT_EQ(StoredCash(), kBoardStart + kBoardBase);
}

TEST_F(LeaderBoard, ABoardWithoutRowsStillPaysTheReward) {
    StartWithCash(kBoardLevel, kBoardStart);
    // With no rows there is nothing to climb, and the payout that normally waits for the row to
    // settle must come another way.
    ui().worldLeaderBoardItems.clear();
    byteBrewConfig::Instance->GeneralData.ShowLeaderBoardLevelComplete = true;
    WinToPanel();
    // Emptied once the win panel is up, so the refusal has to come from the board.
    log_.Clear();
    Advance(6);
    EXPECT_TRUE(log_.Contains(MultiplayerHandler::kRefusedLog));
    EXPECT_EQ(StoredCash(), kBoardStart + kBoardBase);
}

TEST_F(LeaderBoard, NoRankShownOrStoredGoesBelowOne) {
    WinToLeaderBoard(3);
    // Seven rows above rank 3 would start the board at −4; it starts at 1 instead.
    EXPECT_EQ(Ranks(ui().worldLeaderBoardItems), Consecutive(1, 10));
    Advance(5);
    // Climbing five from 3 would give −2, and the stored rank stops at 1. Half of that is 0, so
    // the local board is held at 1 as well.
    EXPECT_EQ(StoredRank(), 1);
    EXPECT_EQ(Ranks(ui().localLeaderBoardItems), Consecutive(1, 7));
}

TEST_F(LeaderBoard, HomeAtAnyMomentPaysTheRewardOnceMovesOnOneLevelAndOpensTheMenu) {
    // The moments fall before the board appears, while it stands, with the row lifted, during the
    // count, between count and payout, after the payout, and after the multiplier bar has come in.
    for (double at : {0.1, 1.0, 2.0, 3.0, 3.7, 4.2, 6.5}) {
        SCOPED_TRACE(at);
        const double shown = WinToLeaderBoard(5500);
        AdvanceTo(shown + at);
        handler().HomeButton();
        // The second press must neither pay again nor move on another level.
        handler().HomeButton();
        Advance(3);
        EXPECT_EQ(StoredCash(), kBoardStart + kBoardBase);
        EXPECT_EQ(StoredLevel(), kBoardLevel + 1);
        EXPECT_EQ(engine().scenes().activeScene().name, MainMenuController::kMainMenuSceneName);
        // The game scene's manager has gone, so nothing from the level is left to pay later.
        EXPECT_FALSE(GameManager::instance);
    }
}

TEST_F(LeaderBoard, RematchPaysTheRewardOnceAndPlaysTheNextLevel) {
    const double shown = WinToLeaderBoard(5500);
    // The count has ended but the row has not settled, so the reward is still unpaid when the
    // button is pressed.
    AdvanceTo(shown + 3.8);
    ASSERT_EQ(Click("RematchButton"), engine::ui::UiActionResult::Done);
    Click("RematchButton");
    // Checked before the reload: the press itself brings the payment forward, and the second press
    // adds nothing.
    EXPECT_EQ(StoredCash(), kBoardStart + kBoardBase);
    ASSERT_TRUE(UntilReloaded(4));
    EXPECT_EQ(StoredCash(), kBoardStart + kBoardBase);
    EXPECT_EQ(StoredLevel(), kBoardLevel + 1);
    // The reloaded scene must play the level that was stored, not repeat the one just won.
    EXPECT_EQ(gm().levelNo, kBoardLevel + 1);
}

}  // namespace
