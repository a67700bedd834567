/// @file BoardContext.h
/// What the board is told of the level it is played in, in one place: the
/// level's facts (tutorial or not, level number, the colours new stacks draw
/// from, the cell looks, the board body), the board's own resolver and offer,
/// what the board asks of the level while it is played (may the player touch
/// or drag, does a panel cover the board) and what it tells the level (out of
/// space, the level has started, tiles counted on the goal, the tutorial's
/// steps). The scene builder puts it on the board and names the board's
/// parts; the level fills in the rest when it sets up. Board components ask
/// this and never the level itself.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SingleInstance.h"

class TilesHolder;
class TilesHolderChecker;
class TilesHolderSpawner;

/// The colours of the stack one tutorial step offers.
struct TutorialStack {
    int firstColorCount = 0;
    int firstColorIndex = 0;
    int secondColorCount = 0;
    int secondColorIndex = 0;
};

class BoardContext : public engine::Component {
public:
    /// The board of the scene being played: the first context created; a
    /// later one leaves it alone.
    static inline engine::SingleInstance<BoardContext> instance;

    // The level's facts, told when the level sets up.
    bool tutorial = false;
    int levelNo = 0;
    /// Colours a new random stack draws from; negative: one per tile template.
    int stackColours = -1;
    std::string selectedGroundMat, groundMat;
    int groundTileLayerMask = 0;
    /// The rotatable body of the layout in play; a dropped stack copies its rotation.
    engine::Ref<engine::GameObject> tileBase;

    // The board's own parts, named when the scene is built.
    engine::Ref<TilesHolderChecker> checker;
    engine::Ref<TilesHolderSpawner> offer;
    /// The widget a held stack never reaches on screen (the goal bar): near
    /// the top the stack is carried lower so it stays below the widget's
    /// lower edge. None: the stack goes wherever the pointer takes it.
    engine::Ref<engine::GameObject> heldStackCeiling;

    // Asked of the level while it is played.
    std::function<bool()> touchActive;
    std::function<bool()> tileControlEnabled;
    std::function<void(bool)> setTileControlEnabled;
    std::function<bool()> inputBlocked;
    // Told to the level.
    std::function<void()> outOfSpace;
    std::function<void()> levelStarted;
    std::function<void(int)> tilesCounted;
    // The tutorial's steps and guidance.
    std::function<int()> tutorialStep;
    std::function<int()> tutorialStepCount;
    std::function<TutorialStack(int)> tutorialStack;
    std::function<void()> nextTutorialStep;
    std::function<void()> hideTutorialArrows;
    /// A new set is offered (and the set on offer forgotten).
    std::function<void()> offerCleared;
    /// A stack joins the set on offer, in spawn-point order.
    std::function<void(TilesHolder&)> stackOffered;

    void Awake() override;
    void OnDestroy() override;

    /// True while the scene's board plays the tutorial level.
    static bool InTutorial() { return instance && instance->tutorial; }

    bool TouchActive() const { return touchActive && touchActive(); }
    bool TileControlEnabled() const { return tileControlEnabled && tileControlEnabled(); }
    void SetTileControlEnabled(bool on) const {
        if (setTileControlEnabled) setTileControlEnabled(on);
    }
    /// With no level to ask, the board takes no input.
    bool InputBlocked() const { return !inputBlocked || inputBlocked(); }
    int TutorialStep() const { return tutorialStep ? tutorialStep() : 0; }
    int TutorialStepCount() const { return tutorialStepCount ? tutorialStepCount() : 0; }
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
