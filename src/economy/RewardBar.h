/// @file RewardBar.h
/// The multiplier bar of the level-complete panel: a highlight runs back and
/// forth over seven multipliers until the player claims one for a rewarded
/// video.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class RewardBar : public engine::Component {
public:
    /// One dim segment per multiplier.
    std::vector<engine::Ref<engine::Image>> DullShapes;
    /// One highlight per multiplier.
    std::vector<engine::Ref<engine::Image>> SelectionOutline;
    engine::Ref<engine::Button> RewardXButton;
    /// Shows the multiplied amount under the highlight.
    engine::Ref<engine::Text> buttonText;
    /// Shows the amount granted.
    engine::Ref<engine::Text> rwardBarCashText;
    /// The multipliers, left to right.
    std::vector<int> rewardXValues{2, 3, 4, 5, 4, 3, 2};
    /// Index of the highlighted multiplier.
    int XReward = 0;
    /// Direction of travel, +1 or −1.
    int Dir = 1;
    /// Step time of the bar, seconds of game time.
    double delay = 0.08;
    bool isAnimRunning = false;

    static constexpr std::string_view kMultiplierLogPrefix = "RewardXValue    ";
    static constexpr std::string_view kAmountLogPrefix = "Reward Bar multiplied amount : ";
    static constexpr double kNextAfterRewardDelay = 3.0;

    void OnEnable() override;

    /// The claim button: stops the bar where it is and asks for a video.
    void RewardXButtonPressed();
    /// The video was watched: the level pays its cash reward times the
    /// highlighted multiplier, and the next level follows 3 s later.
    void RewardComplete();
    /// Highlights segment `index` (a negative index counts as 0).
    void ActivateReward(int index);

    /// The multiplier under the highlight.
    int Multiplier() const;

private:
    engine::Sequence Run();
    engine::SequenceHandle run_;
};
