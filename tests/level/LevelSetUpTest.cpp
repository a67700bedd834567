/// @file LevelSetUpTest.cpp
/// What a level looks like when the gameplay scene has loaded: layout,
/// lockable cells, titles, goal and skip price, by level number.
#include <limits>
#include <string>
#include <vector>

#include "board/DragToRotate.h"
#include "board/GameFixture.h"
#include "board/TileBase.h"
#include "economy/CurrencyManager.h"
#include "economy/Preferences.h"
#include "level/CountDownTimer.h"

namespace {

using namespace fixture;

// Loads the gameplay scene for chosen level numbers and compares the finished set-up with tables
// of expected values. The first test covers layout, locks, texts, goal and clock; the second loads
// one level twice with the same seed and compares the boards; the third stores level numbers
// outside the accepted range and expects the nearer end to be played. Each case begins with its
// own StartLevel(), and the log checks rely on that leaving no lines from the case before.
struct SetUpCase {
    int level;
    const char* title;
    const char* skip;
    bool lock1Locked;
    bool lock2Locked;
    bool unknownLevelWarning;
    int goal;
    int time;
};

class LevelSetUp : public GameFixture {};

TEST_F(LevelSetUp, EachLevelGetsItsLayoutLocksTitlesGoalAndSkipPrice) {
    // Past the tutorial the goal is 90 + 10 * level and the time 210 + 10 * level, so level 7
    // gives 160 and 280. The skip price climbs to 300 at level 3 and stays there. Levels 3, 4 and
    // 7 cover the second lock alone, the first alone and both together.
    const std::vector<SetUpCase> cases = {
        {0, "Tutorial", "100", false, false, true, 30, 100},
        {1, "Level 1", "100", false, false, false, 100, 220},
        {2, "Level 2", "200", false, false, false, 110, 230},
        {3, "Level 3", "300", false, true, false, 120, 240},
        {4, "Level 4", "300", true, false, false, 130, 250},
        {7, "Level 7", "300", true, true, true, 160, 280},
    };
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level, 9);
        Frames(1);
        EXPECT_EQ(gm().levelNo, c.level);
        int active = 0;
        // Adds one for every layout whose own flag is on, so leaving a previous layout active
        // fails as surely as showing none.
        for (const auto& layout : gm().tileBaseList) active += layout->gameObject().activeSelf();
        EXPECT_EQ(active, 1) << "exactly one layout is on the board";
        TileBase& chosen = *gm().tileBaseList[static_cast<size_t>(LayoutIndex())];
        EXPECT_TRUE(chosen.gameObject().activeSelf());
        // The manager must hold the cells of the layout on show, since the other layouts have
        // cells of their own. Its tileBase is the layout's first child, not the layout itself, and
        // that child carries the rotation.
        EXPECT_EQ(gm().Tiles, chosen.Tiles);
        EXPECT_EQ(gm().lockTile1, chosen.lockTile1);
        EXPECT_EQ(gm().tileBase.get(), chosen.gameObject().GetChild(0));
        auto* rotation = chosen.gameObject().GetChild(0)->GetComponent<DragToRotate>();
        if (c.level == 0) {
            EXPECT_EQ(LayoutIndex(), 0);
            EXPECT_FALSE(rotation->enabled()) << "the tutorial board cannot be turned";
        } else {
            EXPECT_TRUE(rotation->enabled());
        }

        EXPECT_EQ(gm().levelText->text, c.title);
        EXPECT_EQ(gm().levelTextTarget->text, c.title);
        EXPECT_EQ(gm().skipButtonText->text, c.skip);
        EXPECT_EQ(gm().maxValueText->text, std::to_string(c.goal));
        EXPECT_EQ(gm().sliderTextTarget->text, std::to_string(c.goal));
        EXPECT_EQ(gm().levelTarget, c.goal);
        EXPECT_EQ(gm().countDownTimer->countdownTime, c.time);
        // The tutorial's clock is still set to 100 seconds; it is only kept out of sight.
        if (c.level == 0) {
            EXPECT_FALSE(gm().timer->activeSelf());
        }

        for (auto [cell, locked] : {std::pair{gm().lockTile1.get(), c.lock1Locked},
                                    std::pair{gm().lockTile2.get(), c.lock2Locked}}) {
            // A lock shows in three places that must agree: the cell's state, its tag and its ad
            // sign. The sign is tested through its parents too, so one that is on under a hidden
            // parent fails.
            EXPECT_EQ(cell->locked(), locked);
            EXPECT_EQ(cell->gameObject().CompareTag(cell->LockedTag), locked);
            EXPECT_EQ(cell->adCanvas->activeInHierarchy(), locked) << "the ad sign marks a lock";
        }
        EXPECT_TRUE(log_.Contains("Level Number : " + std::to_string(c.level)));
        // Compares both ways: the warning has to appear for levels 0 and 7 and has to be missing
        // for 1 to 4.
        EXPECT_EQ(log_.Contains(std::string(GameManager::kUnknownLevelWarning)),
                  c.unknownLevelWarning);
        EXPECT_EQ(gm().No_Stacks_On_Revive, 2) << "the general settings' built-in default";
        EXPECT_FALSE(gm().winPanel->activeSelf());

        // The intro hides the power-up bar and gives it back only where the
        // set-up had shown it.
        OpenBoard();
        EXPECT_EQ(gm().powerUps->activeSelf(), c.level != 0);
    }
}

TEST_F(LevelSetUp, SameSeedGivesTheSameLevel) {
    // Flattens the board into numbers: the layout index, then -100 before the colours of each
    // stack. The marker keeps stack borders visible, so colours 1 2 | 3 and 1 | 2 3 give different
    // lists. The order of the stacks counts as well.
    auto snapshot = [this] {
        StartLevel(6, 21);
        Advance(0.3);
        std::vector<int> board;
        board.push_back(LayoutIndex());
        for (TilesHolder* s : engine().world().FindObjectsOfType<TilesHolder>()) {
            board.push_back(-100);
            for (int c : Colours(*s)) board.push_back(c);
        }
        return board;
    };
    const auto first = snapshot();
    EXPECT_EQ(snapshot(), first);
    // Two empty boards would also be equal, so the list must hold more than a layout index and one
    // single-tile stack.
    EXPECT_GT(first.size(), 3u);
}

TEST_F(LevelSetUp, StoredLevelsOutsideTheRangePlayTheNearerEndWithOneLogLine) {
    struct Case {
        int stored;
        int played;
        int goal;
        int time;
        const char* skip;
    };
    // 214748344 is the first level whose time would overflow a 32-bit int: 210 + 10 * 214748344 is
    // 2147483650, three above the maximum, while its goal would still fit. The range must
    // therefore be applied before the formula runs.
    constexpr int kTop = Preferences::kHighestLevel;
    for (const Case& c :
         {Case{-3, 0, 30, 100, "100"}, Case{std::numeric_limits<int>::min(), 0, 30, 100, "100"},
          Case{214748344, kTop, 90 + 10 * kTop, 210 + 10 * kTop, "300"},
          Case{std::numeric_limits<int>::max(), kTop, 90 + 10 * kTop, 210 + 10 * kTop, "300"},
          Case{kTop, kTop, 90 + 10 * kTop, 210 + 10 * kTop, "300"}, Case{0, 0, 30, 100, "100"}}) {
        SCOPED_TRACE(c.stored);
        StartLevel(c.stored, 3);
        Frames(1);
        EXPECT_EQ(gm().levelNo, c.played);
        // Reading the preference gives the level played, not the number that was stored.
        EXPECT_EQ(Preferences::Instance().CurrentLevel(), c.played);
        EXPECT_EQ(gm().levelTarget, c.goal);
        EXPECT_EQ(gm().countDownTimer->countdownTime, c.time);
        EXPECT_EQ(CurrencyManager::Instance->levelCash, c.goal / 2);
        EXPECT_EQ(gm().skipButtonText->text, c.skip);
        // The upper bound is spelled out in the text, so changing kHighestLevel means changing
        // this string as well.
        const std::string clamped = std::string(Preferences::kUnreadablePrefix) + "level " +
                                    std::to_string(c.stored) + " is outside 0 to 1000000";
        size_t lines = 0;
        for (const std::string& line : log_.Lines()) lines += line.find(clamped) != line.npos;
        // Counted after the extra CurrentLevel() call above, so a second log line from reading the
        // level again would fail. Values already in range, such as 0 and kTop, must log nothing.
        EXPECT_EQ(lines, c.stored == c.played ? 0u : 1u);
    }
}

}  // namespace
