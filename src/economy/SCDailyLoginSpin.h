/// @file SCDailyLoginSpin.h
/// The main menu's prize wheel: one free spin a calendar day, further spins
/// for a rewarded video each; seven prizes of cash or power-ups with equal
/// chances, collected as they are or swapped for 100 cash by a video.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "economy/UiPicture.h"
#include "frontend/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/tween/TweenHandle.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class SCDailyLoginSpin : public engine::Component {
public:
    int rewardedIndex = -1;
    /// Scene data: when set, the wheel refuses to spin.
    bool freeBonusAchieved_ = false;
    bool isWatchVideo = false;
    bool isShurli = false;
    engine::Ref<engine::GameObject> PopupGUI;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Image> spinButn;
    engine::Ref<engine::Button> closeBtn_;
    engine::Ref<engine::GameObject> priceLbl_;
    engine::Ref<engine::GameObject> colorBg_;
    engine::Ref<engine::Animator> SpinWheelAnimator;
    engine::Ref<engine::Image> RewardeditemIcon_;
    /// The prize picture of each index.
    std::vector<UiPicture> itemsNode_;
    engine::Ref<engine::GameObject> RewardButton;
    engine::Ref<engine::GameObject> WatchVideoButn;
    engine::Ref<engine::GameObject> DoubleBonusDialog;
    engine::Ref<engine::GameObject> rewarded;
    engine::Ref<engine::GameObject> fireworks;
    engine::Ref<AudioSource> shurliEffect;
    /// The prize pictures on the wheel, one per index, and how far from its
    /// centre they ride.
    std::vector<engine::Ref<engine::GameObject>> prizeSlots;
    float prizeSlotRadius = 0;
    /// The wheel's spin sound.
    engine::Ref<AudioSource> spinSound;
    // Scene data no rule reads.
    engine::Ref<engine::Text> coinsText, coinTxt, startLabel_, lblDoubleBonus_;
    engine::Ref<engine::GameObject> startMenu_, backgroundSp_, btnDoubleBonus_, arrowSp_;

    /// Index → final z angle of the wheel and the prize. Index 1 sits at 46°.
    struct Prize {
        float angle;
        int cash;
        int hammer, swipe, reset;
    };
    static constexpr std::array<Prize, 7> kPrizes = {{{0, 50, 0, 0, 0},
                                                      {46, 0, 0, 0, 1},
                                                      {90, 0, 1, 0, 0},
                                                      {180, 0, 0, 1, 0},
                                                      {225, 0, 0, 0, 2},
                                                      {270, 0, 2, 0, 0},
                                                      {135, 25, 0, 0, 0}}};
    static constexpr float kTurnDegrees = 720;
    static constexpr float kStepDegrees = 4;
    static constexpr float kStepSeconds = 0.01f;
    static constexpr float kSettleSeconds = 4.5f;
    static constexpr int kVideoBonusCash = 100;
    static constexpr float kPrizePulse = 1.05f;
    static constexpr double kCloseHiddenAfterPaidSpin = 12.0;
    static constexpr double kCashFlightDelay = 0.001;
    static constexpr std::string_view kRotationLog = "Rotation.....";
    static constexpr std::string_view kRotationLogMiddle = "......";
    static constexpr std::string_view kBusyLog = "SCDailyLoginSpin: a spin is running";
    static constexpr std::string_view kBadPrizeLog = "SCDailyLoginSpin: no prize at index ";

    void OnEnable() override;
    void OnDisable() override;
    /// Keeps the prize pictures on the turning wheel: a canvas turns each
    /// picture with its parent but leaves its position where it was.
    void LateUpdate() override;

    void Show_Daily_Btn();
    void removePopUp();
    /// The free spin.
    void startAction();
    /// Starts a spin unless one runs or the wheel is switched off.
    void startSpinning();
    /// Shows the prize of `item_index`; false when there is none.
    bool checkAndAwardDailyBonus(int item_index);
    void CollectReward();
    void Get_2x_Reward();
    /// The paid spin.
    void Again_Spin_Btn_Pressed();
    void DoubleBonusClicked();
    void CloseDoubleBonusDialog();
    void reset_daily_Spiner();
    void startArrowAnimation(bool isPlayOn);

    /// The free spin was already taken today.
    static bool FreeSpinTakenToday();
    bool spinning() const { return spinning_; }

private:
    engine::Sequence Spin();
    /// After a prize is granted: the paid spin is offered.
    void AfterPrize();
    void CashFlight();
    /// Asks for a rewarded video; `watched` runs once it was watched to the
    /// end, `noVideo` when none could be shown.
    void ShowVideo(std::function<void(SCDailyLoginSpin&)> watched,
                   std::function<void(SCDailyLoginSpin&)> noVideo);
    void ShowFreeSpin(bool free);

    bool spinning_ = false;
    engine::Tween pulse_;
};
