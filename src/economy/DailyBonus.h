/// @file DailyBonus.h
/// The main menu's daily bonus: a row of days claimed one per calendar day
/// in order, the next one at once for a rewarded video, and the row started
/// again after a missed day.
#pragma once

#include <string_view>
#include <vector>

#include "economy/UiPicture.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/Button.h"

class DailyBonus : public engine::Component {
public:
    enum class BonusType { Coins = 0, Bomb = 1, Hammer = 2, Shuffle = 3, FreezTime = 4, Chest = 5 };

    /// One day of the row.
    struct Bonus {
        BonusType bonusType = BonusType::Coins;
        int integer = 0;
        engine::Ref<engine::Button> bonusButton;
        engine::Ref<engine::GameObject> previousRewardedObject;
        engine::Ref<engine::GameObject> nextRewardedObject;
        engine::Ref<engine::GameObject> highlighter;
        bool isClaimed = false;
    };

    /// The first one created.
    static inline engine::SingleInstance<DailyBonus> instance;

    engine::Ref<engine::GameObject> dailyBonusUIObject;
    engine::Ref<engine::GameObject> chestObject;
    engine::Ref<engine::Button> Claim_Button;
    /// The claim button's look for the free claim and for a claim by video.
    UiPicture simple_Claim, Claim_With_Reward;
    /// In day order.
    std::vector<Bonus> dailyBonuses;
    int currentBonus = 0;
    int current_Bouns_Day = 0;
    bool is_Active_DailyReward = false;

    static constexpr double kStartCheckDelay = 0.1;
    static constexpr double kOpenDelay = 1.0;
    static constexpr float kPulseScale = 0.9f;
    static constexpr float kPulseSeconds = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Claim_Btn_Pressed();
    void claim_on_Reward_Complete();
    void show_Daily_Reward();
    void Close_Daily_Reward();
    void Enable_Daily_Reward(bool state);
    void SetupBonus(int bonusNumber);
    void ResetDailyBonus();
    void GiveBonus(int bonusID);
    void ArrangeCurrentBonus();

private:
    engine::Sequence StartCheck();
    /// Shows the panel 1 s (game time) later.
    void OpenSoon();
    void ShowClaimPicture(const UiPicture& picture);
    /// The stored day index, within the row.
    int StoredDay() const;
    /// The day the panel shows as current before the start check decides:
    /// the one to claim, or the one claimed today.
    int DayToShow() const;
};
