/// @file DailyBonus.cpp
#include "economy/DailyBonus.h"

#include <algorithm>

#include "economy/ClaimTime.h"
#include "economy/Constant.h"
#include "economy/CurrencyManager.h"
#include "economy/PanelHelpers.h"
#include "economy/TimeManagement.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenTransform.h"
#include "platform/engine/ui/Image.h"
#include "platform/prefs/PlayerPrefs.h"
#include "powerups/PowerUpInventory.h"
#include "services/Corvanta.h"

// Decides on each enable which day of the reward row is current, opens the panel when a free claim
// is due, and pays the day claimed. StartCheck reads how many days have passed and ends in
// OpenSoon, whose delayed callback has ArrangeCurrentBonus redraw the row. Claim_Btn_Pressed goes
// straight to GiveBonus or, after a rewarded video, through claim_on_Reward_Complete. Constant
// holds the shared state: the next day's index, the last claim's time and a flag where 1 means the
// free claim is open. GiveBonus updates all three, while currentBonus is just the day the panel
// presents.
void DailyBonus::Awake() {
    instance.Claim(this, engine::LaterCopy::LeftAlone, engine::Lifetime::Scene);
}

void DailyBonus::OnDestroy() {
    instance.Release(this);
}

int DailyBonus::StoredDay() const {
    // An empty row gives -1 here, so the floor of 0 keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    const int last = std::max(static_cast<int>(dailyBonuses.size()) - 1, 0);
    return std::clamp(Constant::GetDailyBonusNumber(), 0, last);
}

int DailyBonus::DayToShow() const {
    // With the free claim open, or with no claim on record, the stored day is still waiting to be
    // taken, so it is shown as it is.
    if (Constant::GetDailyBonusDontShowAgain() == 1 ||
        !engine::PlayerPrefs::HasKey(Constant::DAILY_BONUS_LAST_TIME))
        return StoredDay();
    // Claimed today: the day just claimed (the last one when the row has
    // gone round to its start).
    const int stored = StoredDay();
    // GiveBonus has already moved the stored index on, so this steps back one day: in a row of 7,
    // a stored 3 shows day 2 and a stored 0 shows day 6.
    return stored > 0 ? stored - 1 : std::max(static_cast<int>(dailyBonuses.size()) - 1, 0);
}

void DailyBonus::ShowClaimPicture(const UiPicture& picture) {
    if (!Claim_Button) return;
    if (auto* image = Claim_Button->gameObject().GetComponent<engine::Image>())
        picture.ApplyTo(*image);
}

void DailyBonus::OnEnable() {
    panel::Show(dailyBonusUIObject, false);
    panel::Show(chestObject, false);
    ShowClaimPicture(Constant::GetDailyBonusDontShowAgain() != 0 ? simple_Claim
                                                                 : Claim_With_Reward);
    currentBonus = DayToShow();
    StartSequence(StartCheck());
}

engine::Sequence DailyBonus::StartCheck() {
    co_await engine::Wait(kStartCheckDelay);
    // Any flag value but 1 means no free claim is open, so the panel stays closed and OnEnable's
    // choice of picture and day stands.
    if (Constant::GetDailyBonusDontShowAgain() != 1) co_return;
    // No recorded time means no claim since the row began, so day 0 is offered without counting
    // days.
    if (!engine::PlayerPrefs::HasKey(Constant::DAILY_BONUS_LAST_TIME)) {
        currentBonus = 0;
        OpenSoon();
        co_return;
    }
    // A missing TimeManagement counts as 0 days, which neither opens the panel nor resets the row.
    const std::int64_t days = TimeManagement::instance ? TimeManagement::instance->WholeDays() : 0;
    if (days == 1) {
        ShowClaimPicture(simple_Claim);
        currentBonus = StoredDay();
        OpenSoon();
    } else if (days > 1) {
        // More than one day since the last claim breaks the run: a claim on Monday still continues
        // on Tuesday, but on Wednesday the row goes back to day 0.
        ResetDailyBonus();
    } else {
        ShowClaimPicture(Claim_With_Reward);
    }
}

void DailyBonus::OpenSoon() {
    // The callback reads currentBonus when it fires, not when it is scheduled, so the day shown is
    // the one set by the end of the delay. The panel is shown and then arranged, so changes made
    // during the wait, such as a claim, are drawn too.
    Invoke(
        [this] {
            panel::Show(dailyBonusUIObject, true);
            is_Active_DailyReward = true;
            ArrangeCurrentBonus();
        },
        kOpenDelay, engine::TimeMode::Game);
}

void DailyBonus::ResetDailyBonus() {
    Constant::SetDailyBonusNumber(0);
    // Without the key, the second StartCheck takes its first-claim branch and opens day 0. If the
    // key stayed, the check would again find more than one day and reset over and over.
    engine::PlayerPrefs::DeleteKey(Constant::DAILY_BONUS_LAST_TIME);
    StartSequence(StartCheck());
}

void DailyBonus::Claim_Btn_Pressed() {
    // Stops before a video can be requested, since an empty row has nothing to give in return.
    if (dailyBonuses.empty()) return;
    // The free claim pays at once. Otherwise GiveBonus has to wait for the video's callback, and
    // without Corvanta nothing is paid.
    if (Constant::GetDailyBonusDontShowAgain() == 1) {
        GiveBonus(StoredDay());
        ShowClaimPicture(Claim_With_Reward);
        return;
    }
    ShowClaimPicture(Claim_With_Reward);
    if (Corvanta* services = Corvanta::Instance()) {
        // The video ends some time later, so the callback tests this reference before it uses the
        // component.
        engine::Ref<DailyBonus> self(this);
        services->showRewardedVideoAds(
            Corvanta::Placeholders::Reward,
            [self] {
                if (self) self->claim_on_Reward_Complete();
            },
            nullptr);
    }
}

void DailyBonus::claim_on_Reward_Complete() {
    if (dailyBonuses.empty()) return;
    // Must be read before GiveBonus advances the stored index. With day 2 stored, currentBonus
    // stays 2 while GiveBonus stores 3, so the panel opens on the day just earned and not on the
    // following one.
    currentBonus = StoredDay();
    OpenSoon();
    GiveBonus(StoredDay());
}

void DailyBonus::show_Daily_Reward() {
    panel::ClickSound();
    panel::Show(dailyBonusUIObject, true);
    ArrangeCurrentBonus();
}

void DailyBonus::Close_Daily_Reward() {
    panel::ClickSound();
    panel::Show(dailyBonusUIObject, false);
}

void DailyBonus::Enable_Daily_Reward(bool state) {
    // Unlike OpenSoon, this acts at once, and it arranges the row for either state.
    panel::Show(dailyBonusUIObject, state);
    is_Active_DailyReward = state;
    ArrangeCurrentBonus();
}

void DailyBonus::SetupBonus(int bonusNumber) {
    // Changes just the day presented; the stored index, and so the day a claim would pay, stays
    // the same.
    currentBonus = bonusNumber;
    OpenSoon();
}

void DailyBonus::GiveBonus(int bonusID) {
    // An index outside the row pays nothing and leaves the flag, the time and the stored day
    // untouched.
    if (bonusID < 0 || bonusID >= static_cast<int>(dailyBonuses.size())) return;
    current_Bouns_Day = bonusID;
    Bonus& day = dailyBonuses[static_cast<size_t>(bonusID)];
    switch (day.bonusType) {
        case BonusType::Coins:
            CurrencyManager::GrantCash(day.integer);
            break;
        case BonusType::Bomb:
            // The three amounts are hammers, bombs and shuffles in that order, as the neighbouring
            // cases show.
            PowerUpInventory::Add(0, day.integer, 0);
            break;
        case BonusType::Hammer:
            PowerUpInventory::Add(day.integer, 0, 0);
            break;
        case BonusType::Shuffle:
            PowerUpInventory::Add(0, 0, day.integer);
            break;
        case BonusType::FreezTime:
            break;
        case BonusType::Chest:
            // The chest is only made visible here; the day's integer is not used for it.
            panel::Show(chestObject, true);
            break;
    }
    if (day.bonusButton) day.bonusButton->interactable = false;
    panel::Show(day.previousRewardedObject, true);
    day.isClaimed = true;
    ShowClaimPicture(Claim_With_Reward);

    // Closes the free claim. ArrangeCurrentBonus reads this flag, so it has to be cleared before
    // the redraw at the end, or the paid day would still be highlighted and pulsing.
    Constant::SetDailyBonusDontShowAgain(0);
    Constant::SetDailyBonusLastTime(ClaimTime::Encode(ClaimTime::Now()));
    // After the last day the row starts again from its first day on the
    // next calendar day.
    const bool last = bonusID + 1 >= static_cast<int>(dailyBonuses.size());
    // In a row of 7, claiming day 2 stores 3 and claiming day 6 stores 0.
    Constant::SetDailyBonusNumber(last ? 0 : bonusID + 1);
    // A hidden panel needs no redraw now, because the methods that show it arrange the row
    // themselves.
    if (dailyBonusUIObject && dailyBonusUIObject->activeInHierarchy()) ArrangeCurrentBonus();
}

void DailyBonus::ArrangeCurrentBonus() {
    // This is the raw stored number, not StoredDay's clamped one, which is why the loop below
    // limits it to the row's length.
    const int stored = Constant::GetDailyBonusNumber();
    const bool open = Constant::GetDailyBonusDontShowAgain() == 1;
    const int count = static_cast<int>(dailyBonuses.size());
    // Rebuilds the claimed marks from the stored index: a stored 3 marks days 0, 1 and 2. Marks
    // are only added here, so one set by GiveBonus survives.
    for (int i = 0; i < std::min(stored, count); ++i)
        dailyBonuses[static_cast<size_t>(i)].isClaimed = true;
    for (int i = 0; i < count; ++i) {
        Bonus& day = dailyBonuses[static_cast<size_t>(i)];
        const bool current = i == currentBonus;
        if (day.bonusButton) {
            engine::Transform& tile = day.bonusButton->transform();
            // The pulse loops without end, so the old one is stopped first. It may have stopped
            // anywhere between 1 and 0.9, hence the scale is put back before a new pulse starts.
            engine::DOKill(tile);
            tile.SetLocalScale(engine::Vector3::one());
            day.bonusButton->interactable = current && open;
            // Only the current day's tile takes pointer hits, even when its button is not
            // interactable.
            if (auto* image = day.bonusButton->gameObject().GetComponent<engine::Image>())
                image->raycastTarget = current;
        }
        panel::Show(day.highlighter, current && open);
        if (i < currentBonus) {
            panel::Show(day.previousRewardedObject, true);
            panel::Show(day.nextRewardedObject, false);
        } else if (i > currentBonus) {
            panel::Show(day.previousRewardedObject, false);
            panel::Show(day.nextRewardedObject, false);
        } else {
            panel::Show(day.previousRewardedObject, false);
            panel::Show(day.nextRewardedObject, false);
        }
    }
    // Runs after the loop, which has just hidden this object on every day. With day 3 current in a
    // row of 7, day 4 gets the marker; the last day has no successor to mark.
    if (currentBonus + 1 < count)
        panel::Show(dailyBonuses[static_cast<size_t>(currentBonus + 1)].nextRewardedObject, true);
    if (currentBonus >= 0 && currentBonus < count) {
        Bonus& day = dailyBonuses[static_cast<size_t>(currentBonus)];
        // Overrides the loop's result for a current day that is already paid, as happens after a
        // claim, so it looks like the earlier days and cannot be pressed.
        if (day.isClaimed) {
            panel::Show(day.previousRewardedObject, true);
            if (day.bonusButton) day.bonusButton->interactable = false;
        }
        if (open && day.bonusButton)
            engine::DOScale(day.bonusButton->transform(), kPulseScale, kPulseSeconds)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(true);
    }
}
