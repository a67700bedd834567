/// @file LevelCompleteRewardTest.cpp
/// The level-complete panel on the real scene: the base and the tripled
/// reward stored the moment they are decided, the panel's counts, videos
/// that fail or report back too late, and the multiplier bar.
#include <string>
#include <vector>

#include "analytics/byteBrewConfig.h"
#include "economy/LevelCompleteAnimation.h"
#include "economy/RewardBar.h"
#include "level/LevelEndFixture.h"
#include "platform/engine/media/Audio.h"

namespace {

using namespace fixture;

// Level 3 asks for 120 pieces: the base reward is 60.
constexpr int kLevel = 3;
constexpr int kGoal = 120;
constexpr int kBase = 60;
// Starting from 100 keeps the possible balances apart: 160 after the base reward, 280 after the
// tripled one, and 340 if the triple were ever added on top of the base.
constexpr int kStart = 100;

class LevelCompleteReward : public LevelEndFixture {
protected:
    // Looked up again on each call, so a test can ask for the panel after a reload without holding
    // a reference from before it.
    LevelCompleteAnimation& panel() { return *gm().LevelCompleteAnimation; }
};

TEST_F(LevelCompleteReward, BaseRewardIsStoredWhenThePanelPaysItAndTheCoinsOnlyShowIt) {
    StartWithCash(kLevel, kStart);
    const double opened = WinToPanel();
    EXPECT_EQ(panel().LevelTextWinScreen->text, "LEVEL 3");
    // 2.3 s and 2.5 s sit on either side of the payment at 2.4 s, so paying too early fails as
    // surely as paying too late.
    AdvanceTo(opened + 2.3);
    EXPECT_EQ(StoredCash(), kStart);
    AdvanceTo(opened + 2.5);
    EXPECT_EQ(StoredCash(), kStart + kBase) << "paid as the count starts, 2.4 s in";
    EXPECT_EQ(CounterText(), "100") << "the counter waits for the first coin";

    AdvanceTo(opened + 3.0);
    EXPECT_EQ(panel().collectedPiecesText->text, std::to_string(kGoal));
    EXPECT_EQ(panel().coinsText->text, std::to_string(kBase));
    // The first coin lands 0.1 + 1 s after the flight starts; 0.1 s later
    // the counter counts up over 1 s.
    AdvanceTo(opened + 3.55);
    // The first coin lands at 2.4 + 0.1 + 1 = 3.5 s and the counting runs from 3.6 s to 4.6 s. So
    // 3.55 s still shows the old balance, and 4.8 s shows the finished one.
    EXPECT_EQ(CounterText(), "100");
    AdvanceTo(opened + 4.8);
    EXPECT_EQ(CounterText(), "160");

    ReloadNow();
    EXPECT_EQ(cash().currentCash, kStart + kBase);
    EXPECT_EQ(CounterText(), "160");
}

TEST_F(LevelCompleteReward, BaseRewardSurvivesAReloadBeforeAnyCoinLands) {
    StartWithCash(kLevel, kStart);
    const double opened = WinToPanel();
    // This moment is after the payment at 2.4 s but before the first coin lands at 3.5 s, so the
    // balance read after the reload can only come from the store, not from the coin flight.
    AdvanceTo(opened + 2.5);
    ReloadNow();
    EXPECT_EQ(cash().currentCash, kStart + kBase);
    EXPECT_EQ(StoredLevel(), kLevel);
}

struct TripleCase {
    const char* when;
    // The base is paid at 2.4 s, so 0.6 claims ahead of it and 2.6 claims after it.
    double tapAt;  ///< seconds after the panel opened
};

TEST_F(LevelCompleteReward, TripledRewardIsStoredOnceWhenTheVideoCompletesEvenBeforeTheBasePaid) {
    for (const TripleCase c : {TripleCase{"before the base", 0.6}, TripleCase{"after it", 2.6}}) {
        SCOPED_TRACE(c.when);
        StartWithCash(kLevel, kStart);
        ScriptVideos(Answer::Completed);
        const double opened = WinToPanel();
        AdvanceTo(opened + c.tapAt);
        // The count is taken as a starting point and only the difference is checked, so scatters
        // from the earlier pass don't matter.
        const int scattered = engine::Audio::fallback().CountPlayed("CashScattering");
        // Both taps are accepted before either video has answered, so two completed videos come
        // back for one panel. The reward must still be paid only once.
        ASSERT_EQ(Click("Reward2xButton"), engine::ui::UiActionResult::Done);
        ASSERT_EQ(Click("Reward2xButton"), engine::ui::UiActionResult::Done);
        Frames(1);  // both videos report back
        // The claim brings the level's total to three times the base in both orders: 100 + 180
        // when it comes first, or 160 + 120 when the base is already in. Either way the store
        // holds 280.
        EXPECT_EQ(StoredCash(), kStart + 3 * kBase);
        EXPECT_EQ(panel().coinsText->text, "180");
        EXPECT_EQ(engine::Audio::fallback().CountPlayed("CashScattering") - scattered, 1)
            << "the paid claim scatters its cash once";
        // For the early claim, this is where a base payment still running at 2.4 s would show up
        // as 340.
        AdvanceTo(opened + 3.0);  // the base's moment has passed either way
        EXPECT_EQ(StoredCash(), kStart + 3 * kBase);
        EXPECT_EQ(panel().coinsText->text, "180");

        ReloadNow();  // a quit right after the claim
        EXPECT_EQ(cash().currentCash, kStart + 3 * kBase);
        EXPECT_EQ(StoredLevel(), kLevel);
    }
}

TEST_F(LevelCompleteReward, AfterTheTripledRewardTheNextLevelFollowsOnceWhateverIsTapped) {
    StartWithCash(kLevel, kStart);
    ScriptVideos(Answer::Completed);
    const double opened = WinToPanel();
    AdvanceTo(opened + 3.5);
    Click("Reward2xButton");
    Frames(1);
    const double claimed = Now();
    Click("NextButton");
    Click("NextButton");
    // Two taps on Next may raise the stored level by one only, and it is stored while the loading
    // screen is up, before the new scene arrives.
    EXPECT_EQ(StoredLevel(), kLevel + 1);
    EXPECT_TRUE(gm().loadingScreen->activeSelf());
    ASSERT_TRUE(UntilReloaded());
    // A claim moves on by itself after 3 s, so waiting 3.5 s goes past that moment. If the old
    // timer were still alive, the level would now be 5 instead of 4.
    AdvanceTo(claimed + 3.5);  // the claim's own hand-over died with its scene
    EXPECT_EQ(gm().levelNo, kLevel + 1);
    EXPECT_EQ(StoredLevel(), kLevel + 1);
    EXPECT_EQ(StoredCash(), kStart + 3 * kBase);
}

TEST_F(LevelCompleteReward, ClaimWithoutTappingNextMovesOnThreeSecondsLater) {
    StartWithCash(kLevel, kStart);
    ScriptVideos(Answer::Completed);
    const double opened = WinToPanel();
    AdvanceTo(opened + 3.5);
    Click("Reward2xButton");
    Frames(1);
    const double claimed = Now();
    // 2.9 s and 3.1 s bracket the 3 s wait. The level is stored at the end of that wait, before
    // the reload is awaited.
    AdvanceTo(claimed + 2.9);
    EXPECT_EQ(StoredLevel(), kLevel);
    AdvanceTo(claimed + 3.1);
    EXPECT_EQ(StoredLevel(), kLevel + 1);
    ASSERT_TRUE(UntilReloaded());
    EXPECT_EQ(gm().levelNo, kLevel + 1);
}

TEST_F(LevelCompleteReward, NoVideoOrOneClosedEarlyPaysNothingAndTheButtonAsksAgain) {
    StartWithCash(kLevel, kStart);
    support::NoVideos();
    const double opened = WinToPanel();
    AdvanceTo(opened + 3.5);
    Click("Reward2xButton");
    Advance(0.5);
    ScriptVideos(Answer::ClosedEarly);
    Click("Reward2xButton");
    Advance(0.5);
    // By now the base has been paid at its usual time, so the balance is 160: a failed video
    // neither adds to it nor takes it back.
    EXPECT_EQ(StoredCash(), kStart + kBase);
    // Both taps count as requests, including the one made while there was no video to show.
    EXPECT_EQ(RequestsAt("RV", Corvanta::Placeholders::Reward), 2);
    EXPECT_EQ(ByteBrewController::Instance->CurrentOpenedScreen, CurrentScreen::LevelCompletePanel);

    // Failed attempts don't use up the claim: a video completed later still lifts 160 to 280.
    ScriptVideos(Answer::Completed);
    Click("Reward2xButton");
    Frames(1);
    EXPECT_EQ(StoredCash(), kStart + 3 * kBase);
}

TEST_F(LevelCompleteReward, AVideoThatReportsBackAfterItsSceneHasGoneIsDropped) {
    StartWithCash(kLevel, kStart);
    // The answer takes 2 s, so a tap at 2.6 s is answered at about 4.6 s, well after the reload
    // that directly follows the tap.
    ScriptVideos(Answer::Completed, 2.0);
    const double opened = WinToPanel();
    AdvanceTo(opened + 2.6);
    Click("Reward2xButton");
    ReloadNow();
    // Four seconds go past both the video's answer and the 3 s hand-over it would have started, so
    // neither can still be pending when the balance and level are checked.
    Advance(4);
    EXPECT_EQ(StoredCash(), kStart + kBase);
    EXPECT_EQ(StoredLevel(), kLevel);
    EXPECT_EQ(gm().levelNo, kLevel);
}

// The multiplier bar comes with the leaderboard panel (remote switch on).
class MultiplierBar : public LevelCompleteReward {
protected:
    /// Wins with the leaderboard panel and runs to the frame the bar starts.
    RewardBar& WinToBar() {
        StartWithCash(kLevel, kStart);
        // Set before the win, because the panel picks its layout when it opens.
        byteBrewConfig::Instance->GeneralData.ShowLeaderBoardLevelComplete = true;
        WinToPanel();
        // These are EXPECTs because the ASSERT macros need a function returning void, and this one
        // returns the bar.
        EXPECT_TRUE(panel().levelCompleteLB->activeSelf());
        EXPECT_FALSE(panel().levelCompleteWithoutLeaderBoard->activeSelf());
        // The deadline turns a bar that never appears into a failed check instead of an endless
        // loop.
        const double end = Now() + 10;
        while (!gm().rewardBar->activeInHierarchy() && Now() < end) Frames(1);
        EXPECT_TRUE(gm().rewardBar->activeInHierarchy());
        return *gm().rewardBar->GetComponent<RewardBar>();
    }
    // Returns the index of the lit multiplier, or -1 when none is lit. SelectionOutline and
    // DullShapes are parallel: where an outline shows, the dull shape of the same index must be
    // hidden.
    static int Highlighted(const RewardBar& bar) {
        int shown = -1;
        for (size_t i = 0; i < bar.SelectionOutline.size(); ++i)
            if (bar.SelectionOutline[i]->gameObject().activeSelf()) {
                EXPECT_EQ(shown, -1) << "one highlight at a time";
                EXPECT_FALSE(bar.DullShapes[i]->gameObject().activeSelf());
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

TEST_F(MultiplierBar, HighlightRunsToAndFroStepByStepInGameTime) {
    // The index expected after each step, starting from 0. Each end is held for two steps (6, 6
    // and 0, 0) before the highlight turns back. The values below are the multipliers by index, so
    // index 3 pays 5 x 60 = 300.
    const std::vector<int> path = {1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1, 0, 0, 1};
    const std::vector<int> values = {2, 3, 4, 5, 4, 3, 2};
    // 0.08 s of game time is 5 frames at scale 1 and 10 at scale 0.5.
    for (auto [scale, framesPerStep] : {std::pair{1.f, 5}, std::pair{0.5f, 10}}) {
        SCOPED_TRACE(scale);
        RewardBar& bar = WinToBar();
        EXPECT_EQ(StoredCash(), kStart + kBase) << "the bar comes after the base reward's flight";
        // Changed only once the bar is up, so the run up to it has the usual timing in both
        // passes.
        engine::Time::SetTimeScale(scale);
        EXPECT_EQ(bar.XReward, 0);
        for (size_t step = 0; step < path.size(); ++step) {
            // One frame short of a step the highlight must not have moved, and the next frame must
            // move it. At scale 0.5 that is 9 frames and then 1, which catches steps that are
            // early or late by a single frame.
            Frames(framesPerStep - 1);
            EXPECT_EQ(bar.XReward, step == 0 ? 0 : path[step - 1]) << "step " << step;
            Frames(1);
            ASSERT_EQ(bar.XReward, path[step]) << "step " << step;
            EXPECT_EQ(Highlighted(bar), path[step]);
            EXPECT_EQ(bar.buttonText->text,
                      std::to_string(kBase * values[static_cast<size_t>(path[step])]));
        }
        engine::Time::SetTimeScale(1);
    }
}

// The whole steps the bar runs before the tap, and the multiplier it should then pay. Three steps
// reach index 3 (x5), none stays at index 0 (x2), and six reach index 6 at the far end (x2).
struct ClaimCase {
    int steps;
    int multiplier;
};

TEST_F(MultiplierBar, ClaimStopsTheBarAndPaysTheLevelCashTimesTheHighlightedMultiplier) {
    for (const ClaimCase c : {ClaimCase{3, 5}, ClaimCase{0, 2}, ClaimCase{6, 2}}) {
        SCOPED_TRACE(c.steps);
        RewardBar& bar = WinToBar();
        ScriptVideos(Answer::Completed);
        // At time scale 1 a step takes 5 frames, so the tap falls exactly on a step.
        Frames(5 * c.steps);
        // Cleared so that the log lines checked below can only come from this pass's claim.
        log_.Clear();
        const int scattered = engine::Audio::fallback().CountPlayed("CashScattering");
        ASSERT_EQ(Click("RewardXButton"), engine::ui::UiActionResult::Done);
        // Read after the tap but before the video answers, so the bar has to stop at the tap
        // itself and not at the payment.
        const int stoppedAt = bar.XReward;
        Frames(1);
        EXPECT_EQ(engine::Audio::fallback().CountPlayed("CashScattering") - scattered, 1);
        // The multiplier covers the base already paid: x5 ends at 100 + 300 = 400, not 460.
        EXPECT_EQ(StoredCash(), kStart + c.multiplier * kBase);
        EXPECT_EQ(bar.rwardBarCashText->text, std::to_string(c.multiplier * kBase));
        EXPECT_TRUE(log_.Contains(std::string(RewardBar::kMultiplierLogPrefix) +
                                  std::to_string(c.multiplier)));
        EXPECT_TRUE(log_.Contains(std::string(RewardBar::kAmountLogPrefix) +
                                  std::to_string(c.multiplier * kBase)));
        EXPECT_FALSE(gm().rewardBar->activeSelf());
        EXPECT_EQ(bar.XReward, stoppedAt);
        // Every flight brings the bar back 2 s later; a second claim pays nothing.
        Advance(2.2);
        EXPECT_TRUE(gm().rewardBar->activeSelf());
        Click("RewardXButton");
        Frames(1);
        EXPECT_EQ(StoredCash(), kStart + c.multiplier * kBase);
        // About 3.2 s have now passed since the claim, enough for the move to the next level. It
        // must have happened once, even though the button was tapped again.
        Advance(1);
        EXPECT_EQ(StoredLevel(), kLevel + 1);
    }
}

}  // namespace
