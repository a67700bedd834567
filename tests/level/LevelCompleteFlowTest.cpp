/// @file LevelCompleteFlowTest.cpp
/// After a win on the real scene: the board leaves, the panel opens with the
/// cash counter back and the level's title, next moves on exactly one level,
/// and the level-complete interstitial follows the remote strategy.
#include <algorithm>
#include <limits>
#include <vector>

#include "analytics/byteBrewConfig.h"
#include "board/DragToRotate.h"
#include "economy/LevelCompleteAnimation.h"
#include "economy/LevelCompleteGameplayAnimation.h"
#include "economy/MovingCash.h"
#include "level/LevelEndFixture.h"
#include "meta/MonumentManager.h"

namespace {

using namespace fixture;

// Follows a won level from the call of Win to the load of the next one. The first test samples
// scales and angles at set times after the win is logged, while the later ones leave the level and
// check the stored level number and the interstitial requests. The ad strategy belongs to a config
// object that comes up with the services, so those tests write it after the level has loaded and
// run a frame, and before Next, which acts on it.
class LevelCompleteFlow : public LevelEndFixture {};

TEST_F(LevelCompleteFlow, WinSendsTheBoardAwayAndThePanelBringsTheCashCounterBack) {
    StartWithCash(5, 0);
    OpenBoard();
    ClearBoard();
    const std::vector<TilesHolder*> stacks = {Place(Layout().cells[0], Run(R, 3)),
                                              Place(Layout().cells[1], Run(B, 4))};
    LevelCompleteGameplayAnimation& departure = *gm().levelCompleteGameplayAnimation;
    // Asserted before the fifth button is taken by its index, which would otherwise read past the
    // end of a shorter list.
    ASSERT_EQ(departure.upperButtons.size(), 6u);
    engine::GameObject& counter = *departure.upperButtons[4];
    EXPECT_EQ(&counter, gm().movingCash->cashBar.get()) << "the fifth upper button is the counter";
    engine::GameObject& body = *gm().tileBase;
    EXPECT_EQ(departure.tileBase.get(), &body) << "handed over with the chosen layout";

    gm().Win();
    Advance(1.05);
    // Win is logged about a second after the call, and the times below count from the log entry.
    // Each step is sampled just before and just after it is due, such as 0.24 s and 0.3 s for the
    // one at 0.25 s.
    const double won = timed_.RealTimeOf("Win");
    ASSERT_GT(won, 0);
    AdvanceTo(won + 0.24);
    EXPECT_EQ(body.transform().localScale().x, 1.f) << "the board turns 0.25 s in";
    AdvanceTo(won + 0.3);
    // This includes the cash counter, so its scale of 1 at the end shows that the panel brought it
    // back and not that it stayed.
    for (const auto& button : departure.upperButtons)
        EXPECT_EQ(button->transform().localScale().x, 0.f) << button->name();
    EXPECT_EQ(departure.downButtons.front()->transform().localScale().x, 0.f);

    AdvanceTo(won + 0.74);
    EXPECT_EQ(stacks[0]->transform().localScale().x, 1.f) << "the stacks go 0.75 s in";
    AdvanceTo(won + 0.8);
    EXPECT_NEAR(body.transform().eulerAngles().y, 40.f, 0.01f);
    EXPECT_NEAR(body.transform().localScale().x, 0.9f, 1e-5f);
    EXPECT_FALSE(body.GetComponent<DragToRotate>()->enabled());

    AdvanceTo(won + 1.35);
    for (TilesHolder* stack : stacks) EXPECT_EQ(stack->transform().localScale().x, 0.f);
    EXPECT_EQ(departure.tileHolderParent->transform().localScale().x, 0.f);

    AdvanceTo(won + 3.1);
    EXPECT_TRUE(gm().winPanel->activeSelf());
    EXPECT_EQ(counter.transform().localScale().x, 1.f);
    // Only the counter returns; the first upper button stands for those that must stay hidden
    // under the panel.
    EXPECT_EQ(departure.upperButtons[0]->transform().localScale().x, 0.f);
    EXPECT_EQ(gm().LevelCompleteAnimation->LevelTextWinScreen->text, "LEVEL 5");
}

TEST_F(LevelCompleteFlow, TheTutorialsPanelIsTitledTutorial) {
    StartWithCash(0, 0);
    WinToPanel();
    EXPECT_EQ(gm().LevelCompleteAnimation->LevelTextWinScreen->text,
              LevelCompleteAnimation::kTutorialTitle);
}

TEST_F(LevelCompleteFlow, NextMovesOnExactlyOneLevelEvenAfterAMonumentLevel) {
    // Level 4 is even and leads through the monument offer, while level 5 is odd and goes straight
    // on, so both ways out are covered.
    for (const int level : {4, 5}) {
        SCOPED_TRACE(level);
        StartWithCash(level, 0);
        const double opened = WinToPanel();
        AdvanceTo(opened + 3.5);
        EXPECT_EQ(Click("NextButton"), engine::ui::UiActionResult::Done);
        // With the tap above, five calls ask to move on while the same level is still loaded. Only
        // the first may count: level 4 has to become 5, not 9.
        Click("NextButton");
        gm().Next();
        gm().NextAfterUpgradeAnimation();
        gm().SkipLevel();
        EXPECT_EQ(StoredLevel(), level + 1);
        ASSERT_TRUE(UntilReloaded());
        EXPECT_EQ(gm().levelNo, level + 1);
        EXPECT_EQ(StoredLevel(), level + 1);
    }
}

// A level is due when it is not below start and level - start is a multiple of step: with 3 and 2,
// level 7 gives 4 and is due, level 6 gives 3 and is not. A step of 0 means the start level alone,
// and -1 means every level from the start on.
struct AdRuleCase {
    int start;
    int step;
    std::vector<int> due;  ///< levels 1..8 that ask for the interstitial
};

TEST_F(LevelCompleteFlow, LevelCompleteInterstitialIsDueFromTheStartLevelEveryStepLevels) {
    const std::vector<AdRuleCase> cases = {
        {3, 2, {3, 5, 7}}, {3, 0, {3}}, {3, -1, {3, 4, 5, 6, 7, 8}}, {1, 3, {1, 4, 7}}};
    for (const AdRuleCase& c : cases) {
        for (int level = 1; level <= 8; ++level) {
            SCOPED_TRACE(::testing::Message()
                         << "start " << c.start << " step " << c.step << " level " << level);
            StartLevel(level);
            Frames(1);  // the services start and open their gates
            // Fetched and filled again for each level, because StartLevel sets everything up anew.
            AdsStrategy& s = byteBrewConfig::Instance->AdsStrategy;
            s.LevelBaseStrategy = true;
            s.LBStartValue = c.start;
            s.LBSequence = c.step;
            gm().Next();
            // After even levels the monument panel comes first; its next button goes on.
            if (MonumentManager::Instance && MonumentManager::Instance->PanelShown())
                MonumentManager::Instance->CloseMonumnet();
            const bool due = std::find(c.due.begin(), c.due.end(), level) != c.due.end();
            // This is a total and not a difference, so it relies on StartLevel beginning with no
            // requests recorded.
            EXPECT_EQ(RequestsAt("Inter", Corvanta::Placeholders::LevelComplete), due ? 1 : 0);
            EXPECT_EQ(StoredLevel(), level + 1);
        }
    }
}

TEST_F(LevelCompleteFlow, AdRuleAndNextLevelHoldAtTheEndsOfTheLevelRange) {
    // Remote start and step values are any int; the highest level moves on to itself.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int level;
        int start;
        int step;
        bool due;
    };
    // With the smallest int as start, level - start does not fit an int: level 0 gives 2147483648.
    // The difference therefore needs a wider type. With the largest int as start, every level lies
    // before the start and none is due.
    for (const Case& c : {Case{Preferences::kHighestLevel, kMin, kMax, false},
                          Case{Preferences::kHighestLevel, kMin, kMin, false},
                          Case{Preferences::kHighestLevel, kMax, 1, false},
                          Case{Preferences::kHighestLevel, 0, -1, true},
                          Case{Preferences::kHighestLevel, 0, Preferences::kHighestLevel, true},
                          Case{Preferences::kLowestLevel, kMin, kMin, true},
                          Case{Preferences::kLowestLevel, kMax, 0, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << " start " << c.start << " step " << c.step);
        StartLevel(c.level);
        Frames(1);  // the services start and open their gates
        AdsStrategy& s = byteBrewConfig::Instance->AdsStrategy;
        s.LevelBaseStrategy = true;
        s.LBStartValue = c.start;
        s.LBSequence = c.step;
        gm().Next();
        EXPECT_EQ(RequestsAt("Inter", Corvanta::Placeholders::LevelComplete), c.due ? 1 : 0);
        // The highest level is stored again as itself, while the lowest moves up by one.
        EXPECT_EQ(StoredLevel(), std::min(c.level + 1, Preferences::kHighestLevel));
    }
}

}  // namespace
