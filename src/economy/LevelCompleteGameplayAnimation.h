/// @file LevelCompleteGameplayAnimation.h
/// The board leaving after a win: the level screen's buttons shrink away,
/// the board turns and shrinks, then every stack shrinks to nothing.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

class LevelCompleteGameplayAnimation : public engine::Component {
public:
    /// Interface objects at the top and the bottom of the level screen. The
    /// level controller brings the fifth upper one (the cash counter) back
    /// when the level-complete panel opens.
    std::vector<engine::Ref<engine::GameObject>> upperButtons;
    std::vector<engine::Ref<engine::GameObject>> downButtons;
    /// The board body (the level controller hands over the chosen layout's).
    engine::Ref<engine::GameObject> tileBase;
    /// The parent of the offered stacks.
    engine::Ref<engine::GameObject> tileHolderParent;

    static constexpr float kButtonsSeconds = 0.25f;
    static constexpr double kBoardTurnDelay = 0.25;
    static constexpr float kBoardTurnSeconds = 0.5f;
    static constexpr engine::Vector3 kBoardEndAngles{0, 40, 0};
    static constexpr float kBoardEndScale = 0.9f;
    static constexpr double kStacksDelay = 0.5;
    static constexpr float kStacksSeconds = 0.5f;

    /// Starts the whole departure (0.75 s until the stacks shrink, 1.25 s in all).
    void Animate();

private:
    void TurnBoard();
    void ShrinkStacks();
};
