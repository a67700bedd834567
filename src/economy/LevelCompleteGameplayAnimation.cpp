/// @file LevelCompleteGameplayAnimation.cpp
#include "economy/LevelCompleteGameplayAnimation.h"

#include "board/DragToRotate.h"
#include "board/TilesHolder.h"
#include "level/GameManager.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/tween/Tween.h"

namespace {

// Clears the level screen after a win in three stages: buttons, board, stacks. Animate, TurnBoard
// and ShrinkStacks each schedule the next by a real-time delay, not by a tween's completion, so a
// missing object does not break the chain.
void ShrinkAway(engine::GameObject& object, float seconds) {
    engine::DOScale(object.transform(), 0, seconds).SetEase(engine::Ease::InOutExpo);
}

}  // namespace

void LevelCompleteGameplayAnimation::Animate() {
    for (const auto* list : {&upperButtons, &downButtons})
        for (const auto& button : *list)
            if (button) ShrinkAway(*button, kButtonsSeconds);
    // The delay equals the buttons' 0.25 s shrink, so the board starts to turn as they vanish.
    Invoke([this] { TurnBoard(); }, kBoardTurnDelay, engine::TimeMode::Realtime);
}

void LevelCompleteGameplayAnimation::TurnBoard() {
    if (tileBase) {
        // Switched off before the tween so that it cannot turn the board at the same time.
        if (auto* rotation = tileBase->GetComponent<DragToRotate>()) rotation->SetEnabled(false);
        engine::DORotate(tileBase->transform(), kBoardEndAngles, kBoardTurnSeconds)
            .SetEase(engine::Ease::InOutExpo);
        engine::DOScale(tileBase->transform(), kBoardEndScale, kBoardTurnSeconds)
            .SetEase(engine::Ease::InOutExpo);
    }
    Invoke([this] { ShrinkStacks(); }, kStacksDelay, engine::TimeMode::Realtime);
}

void LevelCompleteGameplayAnimation::ShrinkStacks() {
    if (tileHolderParent) ShrinkAway(*tileHolderParent, kStacksSeconds);
    GameManager* gm = GameManager::instance.get();
    // Without a GameManager, only the offered stacks' parent shrinks.
    if (!gm) return;
    for (const auto& stack : gm->GetTileHolders())
        if (stack) ShrinkAway(stack->gameObject(), kStacksSeconds);
    // The list is the controller's scratch space; leave it empty for the next user.
    gm->tileHolders.clear();
}
