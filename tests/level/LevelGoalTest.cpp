/// @file LevelGoalTest.cpp
/// The level's goal and clock, and the goal bar counting real clearings:
/// capped at the goal, winning when full, losing no tile when fills overlap.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analytics/byteBrewConfig.h"
#include "board/GameFixture.h"
#include "board/MovingTileAnimation.h"
#include "economy/CurrencyManager.h"
#include "level/CountDownTimer.h"
#include "level/GameManager.h"

namespace {

using namespace fixture;

class LevelGoal : public GameFixture {
protected:
    /// Loads `level` after the remote level list `list` has arrived.
    void StartWithLevelList(int level, std::vector<LevelData> list) {
        StartLevel(level);
        byteBrewConfig::Instance->LevelDataList.levelsData = std::move(list);
        ASSERT_TRUE(engine().scenes().LoadSceneImmediate(GameManager::kGameSceneName));
    }
    /// Entry k (level k + 1) asks for 500 + k tiles in 1000 + k seconds.
    static std::vector<LevelData> NumberedList(int entries) {
        std::vector<LevelData> list;
        for (int k = 0; k < entries; ++k) list.push_back({1000 + k, 500 + k});
        return list;
    }

    /// An empty board but for one stack of `count` red tiles, which the next
    /// pass clears; returns once its flight has been sent.
    void ClearRedStack(scenes::Hex at, int count) {
        ClearBoard();
        Place(at, Run(R, count));
        Frames(1);
        checker().runCheckAllTilesHol = true;
        const double end = Now() + 5;
        while (MovingTileAnimation::instance->flights().empty() && Now() < end) Frames(1);
        ASSERT_EQ(MovingTileAnimation::instance->flights().size(), 1u);
    }

    float Bar() { return gm().slider->value(); }
};

struct GoalCase {
    int level;
    int listEntries;
    int goal;
    int time;
};

TEST_F(LevelGoal, GoalAndClockComeFromTheTutorialRecordTheLevelListOrTheFormulaBeyondIt) {
    for (const GoalCase& c :
         {GoalCase{0, 20, 30, 100}, GoalCase{5, 20, 504, 1004}, GoalCase{20, 20, 519, 1019},
          GoalCase{25, 20, 340, 460}, GoalCase{21, 0, 300, 420}}) {
        SCOPED_TRACE(c.level);
        StartWithLevelList(c.level, NumberedList(c.listEntries));
        EXPECT_EQ(gm().levelTarget, c.goal);
        EXPECT_EQ(gm().slider->maxValue(), static_cast<float>(c.goal));
        EXPECT_EQ(gm().maxValueText->text, std::to_string(c.goal));
        EXPECT_EQ(gm().sliderTextTarget->text, std::to_string(c.goal));
        EXPECT_EQ(CurrencyManager::Instance->collectedPiecesText->text, std::to_string(c.goal));
        EXPECT_EQ(CurrencyManager::Instance->levelCash, c.goal / 2);
        EXPECT_EQ(CurrencyManager::Instance->levelCashText->text, std::to_string(c.goal / 2));
        EXPECT_EQ(gm().countDownTimer->countdownTime, c.time);
        EXPECT_EQ(gm().countDownTimer->totalSeconds, 0);
        EXPECT_EQ(gm().countDownTimer->countdownText->text, "0:00");
        EXPECT_FALSE(gm().countDownTimer->isCounting) << "nothing starts the clock";
        EXPECT_EQ(Bar(), 0) << "the bar starts empty";
    }
}

TEST_F(LevelGoal, ClearingPastTheGoalFillsTheBarToTheGoalExactlyAndWins) {
    StartWithLevelList(1, {{100, 30}});
    ASSERT_EQ(gm().slider->maxValue(), 30);
    gm().slider->SetValue(25);
    ClearRedStack({0, 0}, 10);

    float highest = 0;
    const double end = Now() + 8;
    while (!gm().win && Now() < end) {
        Frames(1);
        highest = std::max(highest, Bar());
    }
    EXPECT_TRUE(gm().win);
    EXPECT_EQ(Bar(), 30);
    EXPECT_EQ(highest, 30) << "the bar never passes the goal";
    EXPECT_EQ(gm().sliderValueText->text, "30");
    Advance(1.1);
    EXPECT_TRUE(log_.Contains("Win"));
}

TEST_F(LevelGoal, TwoClearingsLandingCloseTogetherCountEveryTile) {
    StartLevel(1, 3);
    ClearBoard();
    Place({-1, 0}, Run(R, 10));
    Place({1, 0}, Runs(G, 1, B, 12));
    Frames(1);
    checker().runCheckAllTilesHol = true;

    // The second run lands while the first one's fill is still running: the
    // new fill starts where the bar stands and aims at both runs together.
    float last = 0;
    engine::SequenceHandle fill;
    int interrupted = 0;
    const double end = Now() + 10;
    while (Now() < end) {
        Frames(1);
        EXPECT_GE(Bar(), last) << "the bar only grows";
        last = Bar();
        const engine::SequenceHandle now = gm().smoothIncreaseCoroutine;
        if (fill && now && now != fill) {
            ++interrupted;
            EXPECT_GT(Bar(), 0);
            EXPECT_LT(Bar(), 10) << "cut short part-way";
        }
        fill = now;
    }
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(Bar(), 22);
    EXPECT_EQ(gm().sliderValueText->text, "22");
}

struct InterruptCase {
    float start;
    float first;
    int framesBetween;
    float second;
    float expected;
    bool wins;
};

TEST_F(LevelGoal, AFillCutShortByTheNextLosesNoTileAndTheCapStillWins) {
    // Level 0's goal is 30 and a fill lasts 0.5 s (30 frames).
    for (const InterruptCase& c :
         {InterruptCase{0, 10, 1, 12, 22, false}, InterruptCase{0, 10, 29, 12, 22, false},
          InterruptCase{0, 10, 40, 12, 22, false}, InterruptCase{25, 3, 10, 10, 30, true}}) {
        SCOPED_TRACE(::testing::Message() << c.start << "+" << c.first << " then +" << c.second
                                          << " after " << c.framesBetween << " frames");
        StartLevel(0);
        gm().slider->SetValue(c.start);
        gm().IncreaseLevelSlider(c.first);
        Frames(c.framesBetween);
        const float shown = Bar();
        gm().IncreaseLevelSlider(c.second);
        Frames(1);
        EXPECT_GE(Bar(), shown) << "the new fill starts from the value shown";
        Advance(0.6);
        EXPECT_EQ(Bar(), c.expected);
        EXPECT_EQ(gm().win, c.wins);
    }
}

}  // namespace
