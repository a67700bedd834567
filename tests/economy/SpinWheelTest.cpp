/// @file SpinWheelTest.cpp
/// The main menu's prize wheel on the real scene: the spin's steps and
/// settle, where each prize lands and what it grants, the video bonus, the
/// paid spin's hidden close button and the free spin once a day.
#include <cmath>
#include <string>

#include "economy/MenuFixture.h"
#include "economy/SCDailyLoginSpin.h"
#include "platform/engine/core/Transform.h"

namespace {

using namespace fixture;

// Plays the prize wheel on the running menu by tapping its named buttons, then checks what is
// shown and what is stored. OpenWheel comes first in each test: it launches the menu and brings up
// the popup that the other helpers read. A spin begins with a tap, and SpinToPrize steps frames
// until the prize buttons show; tests about one particular prize call checkAndAwardDailyBonus
// instead, which skips the turning. The prize is paid when it is collected, and only after that is
// the spin for a video offered.
class SpinWheel : public MenuFixture {
protected:
    // Looked up again on every call, so no reference is kept across a second OpenWheel, which
    // launches the menu anew.
    static SCDailyLoginSpin& wheel() {
        return *Widget("SpinWheelCard")->GetComponent<SCDailyLoginSpin>();
    }
    // An ASSERT that fails here leaves only this helper; the calling test still goes on to its
    // next line.
    void OpenWheel() {
        Launch();
        // Gives the daily bonus time to appear, so that it can be closed before the wheel's button
        // is clicked.
        Advance(2);
        // The daily bonus opens by itself on a first start.
        if (Shown("DailyBonusPanel")) Click("DailyBonusCloseButton");
        ASSERT_EQ(Click("SpinWheelButton"), engine::ui::UiActionResult::Done);
        ASSERT_TRUE(Shown("SpinWheelPopup"));
    }
    /// Runs until the prize shows; returns the seconds it took.
    double SpinToPrize() {
        // One frame at a time keeps the result exact to a frame. The 15 second limit ends the loop
        // when no prize comes, and the check after it then fails.
        const double start = Now();
        while (!Shown("SpinPrizeButtons") && Now() < start + 15) Frames(1);
        EXPECT_TRUE(Shown("SpinPrizeButtons"));
        return Now() - start;
    }
    static float WheelAngle() {
        const float z = wheel().colorBg_->transform().localEulerAngles().z;
        // Brings a turn to the left into the range of the prize table: -90 becomes 270, and 360
        // becomes 0.
        return std::fmod(z + 360.f, 360.f);
    }
};

TEST_F(SpinWheel, AFreeSpinTakes180StepsThenSettles4Point5SecondsOnItsPrize) {
    OpenWheel();
    EXPECT_EQ(Stored(Preferences::kSpinWheel), 0);
    ASSERT_TRUE(Shown("SpinButton"));
    log_.Clear();
    ASSERT_EQ(Click("SpinButton"), engine::ui::UiActionResult::Done);
    EXPECT_FALSE(Shown("SpinButton"));
    EXPECT_FALSE(wheel().closeBtn_->interactable);
    EXPECT_TRUE(wheel().SpinWheelAnimator->IsPlaying());
    // The day is stored at the tap, before the wheel has settled.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Preferences::kDailySpinDate.name), "2026-12-25");
    const double took = SpinToPrize();
    // Each of the 180 steps waits at least one frame.
    EXPECT_GE(took, 180 * SCDailyLoginSpin::kStepSeconds + SCDailyLoginSpin::kSettleSeconds);
    // One step a frame at 60 frames a second makes 3 seconds of steps, and 4.5 of settling brings
    // it to 7.5.
    EXPECT_NEAR(took, 180.0 / 60 + 4.5, 0.1);
    ASSERT_TRUE(log_.ContainsFragment(SCDailyLoginSpin::kRotationLog));
    // The test does not choose the prize, so the expected angle is looked up by the index the
    // wheel reports. A negative index must stop the test before it is used on the table.
    const int index = wheel().rewardedIndex;
    ASSERT_GE(index, 0);
    EXPECT_NEAR(WheelAngle(), SCDailyLoginSpin::kPrizes[static_cast<size_t>(index)].angle, 0.5f);
    EXPECT_FALSE(wheel().SpinWheelAnimator->IsPlaying());
    EXPECT_TRUE(Shown("SpinFireworks"));
    EXPECT_TRUE(wheel().closeBtn_->interactable);
    EXPECT_TRUE(Shown("SpinWheelCloseButton"));
}

// What one prize must add to each stored count; a zero means that count must stay as it was.
struct PrizeCase {
    int index;
    float angle;
    int cash, hammer, swipe, reset;
};

// The table is not in the order of the angles: prize 6 sits at 135, between prizes 2 and 3.
TEST_F(SpinWheel, EachPrizeSitsAtItsAngleAndGrantsItsCashOrPowerUps) {
    OpenWheel();
    for (const PrizeCase c :
         {PrizeCase{0, 0, 50, 0, 0, 0}, PrizeCase{1, 46, 0, 0, 0, 1}, PrizeCase{2, 90, 0, 1, 0, 0},
          PrizeCase{3, 180, 0, 0, 1, 0}, PrizeCase{4, 225, 0, 0, 0, 2},
          PrizeCase{5, 270, 0, 2, 0, 0}, PrizeCase{6, 135, 25, 0, 0, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SCDailyLoginSpin::kPrizes[static_cast<size_t>(c.index)].angle, c.angle);
        ASSERT_TRUE(wheel().checkAndAwardDailyBonus(c.index));
        // Read after the award but before the collect, so a prize paid too early would fail the
        // sums below. For prize 4 the reset count must rise by 2 from here and the other three
        // must not move.
        const int before[] = {Stored(Preferences::kCash), Stored(Preferences::kHammer),
                              Stored(Preferences::kSwipe), Stored(Preferences::kReset)};
        ASSERT_EQ(Click("CollectRewardButton"), engine::ui::UiActionResult::Done);
        EXPECT_EQ(Stored(Preferences::kCash), before[0] + c.cash);
        EXPECT_EQ(Stored(Preferences::kHammer), before[1] + c.hammer);
        EXPECT_EQ(Stored(Preferences::kSwipe), before[2] + c.swipe);
        EXPECT_EQ(Stored(Preferences::kReset), before[3] + c.reset);
        EXPECT_FALSE(Shown("SpinPrizeButtons"));
        EXPECT_TRUE(Shown("WatchVideoSpinButton"));
        // The result is left unchecked because the button is already gone. Only cash is compared,
        // so prizes 0 and 6 are the ones that would show a second payment.
        Click("CollectRewardButton");
        EXPECT_EQ(Stored(Preferences::kCash), before[0] + c.cash) << "collected once";
    }
}

TEST_F(SpinWheel, TheVideoBonusAfterAHammerGrants100CashAndNoHammer) {
    OpenWheel();
    support::ScriptVideos(support::VideoAnswer::Completed);
    // Prize 2 is the single hammer. Taking the video bonus pays 100 cash in its place, so the
    // hammer count must not move.
    ASSERT_TRUE(wheel().checkAndAwardDailyBonus(2));
    const int cash = Stored(Preferences::kCash);
    const int hammers = Stored(Preferences::kHammer);
    ASSERT_EQ(Click("SpinVideoBonusButton"), engine::ui::UiActionResult::Done);
    Advance(0.5);
    EXPECT_EQ(Stored(Preferences::kCash), cash + 100);
    EXPECT_EQ(Stored(Preferences::kHammer), hammers);
    EXPECT_TRUE(Shown("WatchVideoSpinButton"));
}

TEST_F(SpinWheel, AfterAPaidSpinTheCloseButtonStaysHidden12Seconds) {
    OpenWheel();
    // The free spin has to be used and its prize collected before the spin for a video is offered.
    Click("SpinButton");
    SpinToPrize();
    Click("CollectRewardButton");
    support::ScriptVideos(support::VideoAnswer::Completed);
    ASSERT_EQ(Click("WatchVideoSpinButton"), engine::ui::UiActionResult::Done);
    Frames(2);
    // Taken two frames after the tap, once the paid spin is running. The checks at 11.8 and 12.2
    // seconds leave room for those frames.
    const double paid = Now();
    EXPECT_TRUE(wheel().spinning());
    EXPECT_FALSE(Shown("SpinWheelCloseButton"));
    EXPECT_FALSE(Shown("WatchVideoSpinButton"));
    // The prize is up after about 7.5 seconds, well before the close button may return.
    SpinToPrize();
    EXPECT_FALSE(Shown("SpinWheelCloseButton")) << "not shown at the prize of a paid spin";
    AdvanceTo(paid + 11.8);
    EXPECT_FALSE(Shown("SpinWheelCloseButton"));
    AdvanceTo(paid + 12.2);
    EXPECT_TRUE(Shown("SpinWheelCloseButton"));
}

TEST_F(SpinWheel, ASpinCannotStartWhileOneRunsAndAPrizeOutsideTheTableIsRefused) {
    OpenWheel();
    Click("SpinButton");
    log_.Clear();
    // Called directly because the spin button is hidden during a spin, so a tap could not reach
    // the busy check.
    wheel().startSpinning();
    EXPECT_TRUE(log_.Contains(SCDailyLoginSpin::kBusyLog));
    // The table runs from 0 to 6, so -1 and 7 are the nearest indexes outside it. Refusing them
    // must not disturb the spin in progress.
    for (int bad : {-1, 7, 100}) {
        EXPECT_FALSE(wheel().checkAndAwardDailyBonus(bad));
        EXPECT_TRUE(
            log_.Contains(std::string(SCDailyLoginSpin::kBadPrizeLog) + std::to_string(bad)));
    }
    const double took = SpinToPrize();
    // One spin takes about 7.5 seconds; a second one after it would double that.
    EXPECT_LT(took, 8) << "one spin, not two";
}

TEST_F(SpinWheel, TheFreeSpinIsOfferedOncePerCalendarDay) {
    OpenWheel();
    Click("SpinButton");
    SpinToPrize();
    clock_.Advance(std::chrono::hours(13));  // 23:00 the same day
    OpenWheel();
    EXPECT_FALSE(Shown("SpinButton"));
    EXPECT_TRUE(Shown("WatchVideoSpinButton"));
    // Calls past the hidden button: the action itself must refuse a second free spin on the same
    // day.
    wheel().startAction();
    EXPECT_FALSE(wheel().spinning());
    // Only 15 hours have passed since the spin, so it is the change of date that counts and not a
    // full day.
    clock_.Advance(std::chrono::hours(2));  // 01:00 the next day
    OpenWheel();
    EXPECT_TRUE(Shown("SpinButton"));
    EXPECT_FALSE(Shown("WatchVideoSpinButton"));
}

}  // namespace
