/// @file Tutorial.h
/// The scripted tutorial of level 0: which stack goes where, one step at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/TutorialStep.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class TilesHolder;

class Tutorial : public engine::Component {
public:
    int stepCounter = 0;
    /// The stacks of the current offer, in spawn-point order.
    std::vector<engine::Ref<TilesHolder>> tilesHolders;
    std::vector<engine::Ref<engine::GameObject>> arrowImages;
    std::vector<TutorialStep> tutorialSteps;

    static constexpr std::string_view kStepLog = "TutoStep ";
    static constexpr std::string_view kCompleteLog = "TUTORIAL COMPLETE";
    static constexpr std::string_view kGuidanceEndsLog = "; the tutorial's guidance ends";

    /// True exactly when the level controller plays level 0.
    static bool IsTutorial();

    /// Shows the next step: its arrow, its stack pickable, its cell the only
    /// free one. A step naming a stack, cell or arrow that does not exist
    /// ends the guidance instead (see EndGuidance).
    void CallNextStep();
    void HideAllArrows();
    void TutorialComplete();
    /// Locks every cell of the layout, then opens cell `unlockID`.
    void TileBaseLock(int unlockID);
    void UnlockTileBase();

    /// Stops guiding for the rest of the level: no arrow, every empty cell
    /// open and every offered stack pickable, now and after each later drop.
    void EndGuidance();
    bool guidanceEnded() const { return guidanceEnded_; }

    /// What step `index` names that does not exist ("" when it is whole).
    std::string MissingPartOf(int index) const;

private:
    void ShowStep(const TutorialStep& step);
    /// Free play on a tutorial board: cells that hold no stack open,
    /// cells that do occupied, and the stacks on offer pickable.
    void OpenBoard();

    bool guidanceEnded_ = false;
};
