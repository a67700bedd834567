/// @file TargetPanelAnimation.h
/// The level intro: a card presents the level and its goal, then a hexagon
/// flies from the card to the goal bar. The board takes input only once the
/// intro has ended.
#pragma once

#include <array>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/ui/Image.h"

class TargetPanelAnimation : public engine::Component {
public:
    /// Pause between the card's reveal steps, seconds of real time.
    float animationDelay = 0.5f;
    // The level screen's top bar and controls, hidden while the card shows.
    engine::Ref<engine::GameObject> coinBar, levelText, settingButton, Free_Coins_btn, timer,
        sliderBar, powerUps, vipButton;
    /// The card, and the dimmer behind it.
    engine::Ref<engine::Image> targetPanelImage, blackBGImage;
    // The card's contents: title, goal number, goal icon, two stars.
    engine::Ref<engine::GameObject> levelTextTarget, goalTextTarget, goalTarget, star1Target,
        star2Target;
    /// Flies from the card to the goal bar.
    engine::Ref<engine::GameObject> hexagon;
    /// Waypoints of the hexagon's flight; the last is the goal bar's icon.
    engine::Ref<engine::GameObject> hexagonPos1, hexagonPos2, hexagonFinalPos;
    /// The whole intro (card and dimmer), hidden when the intro ends.
    engine::Ref<engine::GameObject> targetPanel;

    static constexpr double kAnimateDelay = 1.0;  ///< game time
    static constexpr float kCardStartY = 1161;
    static constexpr float kCardRestY = 4;
    static constexpr float kCardSmallScale = 0.8f;
    static constexpr float kDimmerHalf = 0.25f;
    static constexpr float kDimmerFull = 0.6f;
    static constexpr double kHoldSeconds = 2.0;  ///< real time

    /// Hides the controls and the card's contents and parks the card above
    /// the screen; Animate starts 1 s of game time later.
    void Start() override;

    void InitializeAnim();
    /// The card comes down, shows the goal, and hands over to the goal bar.
    engine::Sequence Animate();

private:
    /// The level screen takes over from the intro.
    void Finish();

    /// The controls that were showing before the intro hid them, so the
    /// intro gives back only what the level set-up had shown.
    std::array<engine::Ref<engine::GameObject>, 7> restored_;
};
