/// @file Tutorial.h
/// The scripted tutorial of level 0: which stack goes where, one step at a time.
#pragma once

#include <vector>

#include "level/TutorialStep.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class TilesHolder;

class Tutorial : public engine::Component {
public:
    int stepCounter = 0;
    /// The stacks of the current offer, in spawn-point order.
    std::vector<engine::Ref<TilesHolder>> tilesHolders;
    std::vector<engine::Ref<engine::GameObject>> arrowImages;
    std::vector<TutorialStep> tutorialSteps;

    /// True exactly when the level controller plays level 0.
    static bool IsTutorial();

    /// Shows the next step: its arrow, its stack pickable, its cell the only free one.
    void CallNextStep();
    void HideAllArrows();
    void TutorialComplete();
    /// Locks every cell of the layout, then opens cell `unlockID`.
    void TileBaseLock(int unlockID);
    void UnlockTileBase();
};
