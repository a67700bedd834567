/// @file DailyBonusTest.cpp
/// The main menu's daily bonus on the real scene and an injected clock:
/// when a day is offered, what a claim grants and stores, the video claim,
/// the end of the row and a damaged claim time.
#include <string>

#include "economy/ClaimTime.h"
#include "economy/Constant.h"
#include "economy/DailyBonus.h"
#include "economy/MenuFixture.h"
#include "economy/TimeManagement.h"

namespace {

using namespace fixture;
using Type = DailyBonus::BonusType;

// Launches the menu on a clock the test moves and follows the stored day number, claim time and
// first-start flag from one launch to the next. A typical test claims a day, advances the clock,
// launches again, and then reads which day the panel offers and what the store holds. Offers
// depend on whole days since the stored claim: none keeps the panel shut, one opens the next day,
// two or more begin again at day 0. The final test checks the claim-time number format without a
// menu.
class DailyBonusPanel : public MenuFixture {
protected:
    // Looked up at each call rather than kept, since tests launch the menu more than once.
    static DailyBonus& bonus() { return *DailyBonus::instance; }
    static bool PanelShown() { return Shown("DailyBonusPanel"); }
    /// Launches and runs 2 s: long enough for the panel to open by itself.
    void LaunchAndWait() {
        Launch();
        Advance(2);
    }
    /// The day whose highlight shows, or -1.
    static int Highlighted() {
        // A later index overwrites an earlier one, so if several highlights were lit the last
        // would be returned.
        int shown = -1;
        for (size_t i = 0; i < bonus().dailyBonuses.size(); ++i)
            if (bonus().dailyBonuses[i].highlighter->activeSelf()) shown = static_cast<int>(i);
        return shown;
    }
    /// A free claim of day 0 at 10:00 today.
    void ClaimFirstDay() {
        LaunchAndWait();
        // A failed ASSERT leaves just this helper; the calling test carries on after it.
        ASSERT_TRUE(PanelShown());
        ASSERT_EQ(Click("DailyClaimButton"), engine::ui::UiActionResult::Done);
    }
};

TEST_F(DailyBonusPanel, FirstStartOffersDayZero1Point1SecondsAfterTheMenuOpens) {
    Launch();
    EXPECT_EQ(Stored(Preferences::kDailyBonusDontShowAgain), 1);
    // The two checks at 1.05 s and 1.15 s bracket the moment of opening.
    AdvanceTo(opened() + 1.05);
    EXPECT_FALSE(PanelShown());
    AdvanceTo(opened() + 1.15);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(bonus().is_Active_DailyReward);
    EXPECT_EQ(bonus().currentBonus, 0);
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_TRUE(bonus().dailyBonuses[1].nextRewardedObject->activeSelf());

    const int cash = Stored(Preferences::kCash);
    ASSERT_EQ(Click("DailyClaimButton"), engine::ui::UiActionResult::Done);
    EXPECT_EQ(Stored(Preferences::kCash), cash + 100);
    // The stored number is the day to be offered next, not the one just claimed.
    EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), 1);
    // The flag is 1 from the first launch until the first claim; later offers are decided by the
    // claim time.
    EXPECT_EQ(Stored(Preferences::kDailyBonusDontShowAgain), 0);
    // Stored as decimal text, because the tick count is far too large for an int preference.
    EXPECT_EQ(Constant::GetDailyBonusLastTime(),
              std::to_string(ClaimTime::FromCivil(2026, 12, 25, 10, 0, 0)));
    EXPECT_TRUE(bonus().dailyBonuses[0].isClaimed);
    EXPECT_TRUE(bonus().dailyBonuses[0].previousRewardedObject->activeSelf());
    EXPECT_FALSE(bonus().dailyBonuses[0].bonusButton->interactable);
}

TEST_F(DailyBonusPanel, OpenedByHandAfterTodaysClaimItShowsTheDayClaimedAndOffersNothingFree) {
    ClaimFirstDay();
    // 11:00 on the same day: less than 24 hours since the claim, so the panel must not open by
    // itself.
    clock_.Advance(std::chrono::hours(1));
    LaunchAndWait();
    EXPECT_FALSE(PanelShown());
    ASSERT_EQ(Click("DailyBonusButton"), engine::ui::UiActionResult::Done);
    ASSERT_TRUE(PanelShown());
    // The stored number is already 1, yet the panel shows day 0, the one claimed today.
    EXPECT_EQ(bonus().currentBonus, 0);
    EXPECT_TRUE(bonus().dailyBonuses[0].previousRewardedObject->activeSelf());
    EXPECT_FALSE(bonus().dailyBonuses[0].bonusButton->interactable);
    EXPECT_TRUE(bonus().dailyBonuses[1].nextRewardedObject->activeSelf());
    // A highlight marks a day that can be claimed free, and none is open yet.
    EXPECT_EQ(Highlighted(), -1);
}

// One launch after a claim at 10:00: how much later it happens, whether the panel opens by itself,
// and the day it then shows. The day is not checked where nothing is offered.
struct NextStart {
    const char* when;
    std::chrono::minutes after;
    bool offered;
    int day;
};

TEST_F(DailyBonusPanel, AClaimOpensTheNextDayAfter24HoursAndAMissedDayStartsTheRowAgain) {
    using std::chrono::hours;
    using std::chrono::minutes;
    // The gap is cut to whole days: 23 h 59 min is 0, 24 h and 37 h are 1, 48 h is 2. The time of
    // the claim sets the boundary, not midnight.
    for (const NextStart c : {NextStart{"next day 09:59", hours(24) - minutes(1), false, 1},
                              NextStart{"next day 10:00", hours(24), true, 1},
                              NextStart{"next day 23:00", hours(37), true, 1},
                              NextStart{"two days later", hours(48), true, 0}}) {
        SCOPED_TRACE(c.when);
        // Store and clock are both put back, since each round claims a day and moves the clock on.
        FreshStore();
        clock_.Set(Dec25(10));
        ClaimFirstDay();
        clock_.Advance(c.after);
        LaunchAndWait();
        EXPECT_EQ(PanelShown(), c.offered);
        if (!c.offered) {
            EXPECT_EQ(Stored(Preferences::kDailyBonusDontShowAgain), 0);
            continue;
        }
        EXPECT_EQ(bonus().currentBonus, c.day);
        EXPECT_EQ(Highlighted(), c.day);
        // After a missed day the stored number goes back to 0 already when the panel opens, before
        // any claim.
        EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), c.day);
    }
}

TEST_F(DailyBonusPanel, AfterTheLastDayTheRowStartsAgainTheNextDay) {
    // Day 6 is the last of the row. The claim time below is 25 hours before the clock's 10:00, one
    // whole day, so this day is on offer.
    Preferences::Set(Preferences::kDailyBonusNumber, 6);
    Constant::SetDailyBonusLastTime(ClaimTime::Encode(ClaimTime::FromCivil(2026, 12, 24, 9, 0, 0)));
    // Marks the store as past its first start; otherwise the flag alone would bring up day 0.
    Preferences::Set(Preferences::kDailyBonusDontShowAgain, 0);
    LaunchAndWait();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(bonus().currentBonus, 6);
    const int cash = Stored(Preferences::kCash);
    Click("DailyClaimButton");
    EXPECT_EQ(Stored(Preferences::kCash), cash + 500);
    // The number wraps from 6 to 0 instead of pointing past the row.
    EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), 0);
    // The claim time must stay, because the next free claim is measured from it.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Constant::DAILY_BONUS_LAST_TIME));

    clock_.AdvanceDays(1);
    LaunchAndWait();
    ASSERT_TRUE(PanelShown()) << "the free claim opens again";
    EXPECT_EQ(bonus().currentBonus, 0);
    Click("DailyClaimButton");
    EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), 1);
}

TEST_F(DailyBonusPanel, AVideoRightAfterAFreeClaimGrantsTheNextDayAtOnceABombDayAddsSwipes) {
    ClaimFirstDay();
    // With the free claim used up, the same button now asks for a video, and this sets how that
    // video ends.
    support::ScriptVideos(support::VideoAnswer::Completed);
    const int swipes = Stored(Preferences::kSwipe);
    const int cash = Stored(Preferences::kCash);
    ASSERT_EQ(Click("DailyClaimButton"), engine::ui::UiActionResult::Done);
    // Gives the video's answer time to arrive; the grant depends on it.
    Advance(0.5);
    ASSERT_EQ(bonus().dailyBonuses[1].bonusType, Type::Bomb);
    EXPECT_EQ(Stored(Preferences::kSwipe), swipes + 1);
    EXPECT_EQ(Stored(Preferences::kCash), cash);
    EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), 2);
    EXPECT_TRUE(bonus().dailyBonuses[1].isClaimed);

    // Day 2 would be next; the number staying at 2 shows that neither the grant nor the step to
    // the following day happened.
    support::ScriptVideos(support::VideoAnswer::ClosedEarly);
    Click("DailyClaimButton");
    Advance(0.5);
    EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), 2) << "an unfinished video grants nothing";
}

TEST_F(DailyBonusPanel, AFreezeTimeDayIsMarkedClaimedAndGrantsNothing) {
    LaunchAndWait();
    // Changed after the panel has opened and before the click, so the claim itself must read the
    // type. Unchanged, this day would pay 100 cash.
    bonus().dailyBonuses[0].bonusType = Type::FreezTime;
    const int cash = Stored(Preferences::kCash);
    const int counts[] = {Stored(Preferences::kHammer), Stored(Preferences::kSwipe),
                          Stored(Preferences::kReset)};
    Click("DailyClaimButton");
    EXPECT_TRUE(bonus().dailyBonuses[0].isClaimed);
    EXPECT_EQ(Stored(Preferences::kCash), cash);
    EXPECT_EQ(Stored(Preferences::kHammer), counts[0]);
    EXPECT_EQ(Stored(Preferences::kSwipe), counts[1]);
    EXPECT_EQ(Stored(Preferences::kReset), counts[2]);
    // The row still moves on, as it does after a day that pays.
    EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), 1);
}

TEST_F(DailyBonusPanel, AClaimTimeThatDoesNotReadIsAMissedDay) {
    // Among these are letters, a sign, a number beyond 64 bits and digits followed by a letter;
    // reading a valid beginning is not enough.
    for (const char* stored : {"garbage", "-5", "", "99999999999999999999", "12a"}) {
        SCOPED_TRACE(stored);
        FreshStore();
        // Starting from day 3 makes the fall back to day 0 visible.
        Preferences::Set(Preferences::kDailyBonusNumber, 3);
        Preferences::Set(Preferences::kDailyBonusDontShowAgain, 0);
        Constant::SetDailyBonusLastTime(stored);
        // Emptied in each round, so the line from an earlier value cannot satisfy the check.
        log_.Clear();
        LaunchAndWait();
        EXPECT_TRUE(log_.Contains(TimeManagement::kUnreadableClaimLog));
        ASSERT_TRUE(PanelShown());
        EXPECT_EQ(bonus().currentBonus, 0);
        EXPECT_EQ(Stored(Preferences::kDailyBonusNumber), 0);
        // The damaged value is removed, so it is not read again at the next launch.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(Constant::DAILY_BONUS_LAST_TIME));
    }
}

TEST(ClaimTimeEncoding, IsLocalTicksSinceYearOneAndReadsBackOnlyDigits) {
    EXPECT_EQ(ClaimTime::FromCivil(1, 1, 1, 0, 0, 0), 0);
    // 739974 whole days of 864000000000 ticks, plus ten hours of 36000000000 ticks each.
    EXPECT_EQ(ClaimTime::FromCivil(2026, 12, 25, 10, 0, 0), 639337896000000000);
    EXPECT_EQ(
        ClaimTime::FromCivil(2026, 12, 26, 10, 0, 0) - ClaimTime::FromCivil(2026, 12, 25, 10, 0, 0),
        ClaimTime::kTicksPerDay);
    EXPECT_EQ(ClaimTime::Decode("639337896000000000"), 639337896000000000);
    EXPECT_FALSE(ClaimTime::Decode("+1"));
    EXPECT_FALSE(ClaimTime::Decode(" 1"));
    // Fits a signed 64-bit integer and is still refused, so the accepted range ends below the
    // type's limit.
    EXPECT_FALSE(ClaimTime::Decode("9223372036854775807"));
    EXPECT_EQ(ClaimTime::WholeDays(2 * ClaimTime::kTicksPerDay - 1), 1);
    // Cut towards zero: just under a day backwards is 0, where rounding down would give −1.
    EXPECT_EQ(ClaimTime::WholeDays(-ClaimTime::kTicksPerDay + 1), 0);
}

}  // namespace
