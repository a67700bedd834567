/// @file Tutorial.cpp
#include "level/Tutorial.h"

#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderSpawner.h"
#include "level/GameManager.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/Collider.h"

namespace {

template <class T>
bool InRange(int index, const std::vector<T>& list) {
    // An empty slot counts as out of range too, so a true result means the entry can be
    // dereferenced.
    return index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)];
}

/// A stack stands on the cell: an enabled, shown stack that is not going.
bool HoldsStack(const engine::GameObject& cell) {
    for (int c = 0; c < cell.childCount(); ++c) {
        const engine::GameObject* child = cell.GetChild(c);
        const TilesHolder* stack = child ? child->GetComponent<TilesHolder>() : nullptr;
        if (stack && stack->enabled() && child->activeInHierarchy() && !child->destroyPending())
            return true;
    }
    return false;
}

/// The stack is still beside the board, waiting to be placed.
bool OnOffer(const TilesHolder& stack) {
    const GameManager* gm = GameManager::instance.get();
    // Without a spawner there is no offer list to search, so the stack's own enabled flag decides:
    // a disabled stack counts as still on offer.
    if (!gm || !gm->tileHolderSpawner) return !stack.enabled();
    for (const auto& offered : gm->tileHolderSpawner->offeredTileHolders())
        if (offered.get() == &stack) return stack.gameObject().activeInHierarchy();
    return false;
}

}  // namespace

bool Tutorial::IsTutorial() {
    return GameManager::instance && GameManager::instance->levelNo == 0;
}

// With three steps, the first three calls show steps 0 to 2 and the fourth, with stepCounter at 3,
// completes the tutorial. Later calls only log and count on, unless the guidance has ended, in
// which case each one opens the board again.
void Tutorial::CallNextStep() {
    engine::Log::Info(std::string(kStepLog) + std::to_string(stepCounter));
    const int steps = static_cast<int>(tutorialSteps.size());
    if (guidanceEnded_) {
        OpenBoard();
    } else if (stepCounter < steps) {
        const std::string missing = MissingPartOf(stepCounter);
        if (missing.empty()) {
            ShowStep(tutorialSteps[static_cast<size_t>(stepCounter)]);
        } else {
            engine::Log::Warning("Tutorial step " + std::to_string(stepCounter) + " names " +
                                 missing + std::string(kGuidanceEndsLog));
            // Sets guidanceEnded_, so the following calls take the first branch and no longer look
            // at the steps.
            EndGuidance();
        }
    }
    // An equality test, so completion runs once as the counter passes the end. With no steps at
    // all, the first call completes at once.
    if (stepCounter == steps) TutorialComplete();
    ++stepCounter;
}

// Checks stack, cell and arrow in that order and reports the first one missing. ShowStep relies on
// an empty result, since it uses the stack and arrow indices unchecked.
std::string Tutorial::MissingPartOf(int index) const {
    if (index < 0 || index >= static_cast<int>(tutorialSteps.size())) return "no step";
    const TutorialStep& step = tutorialSteps[static_cast<size_t>(index)];
    const GameManager* gm = GameManager::instance.get();
    if (!InRange(step.holderToPlaceIndex, tilesHolders) ||
        !OnOffer(*tilesHolders[static_cast<size_t>(step.holderToPlaceIndex)]))
        return "no stack on offer at " + std::to_string(step.holderToPlaceIndex);
    if (!gm || !InRange(step.dropTileIndex, gm->Tiles))
        return "no cell " + std::to_string(step.dropTileIndex);
    if (!InRange(step.dropArrowIndex, arrowImages))
        return "no arrow " + std::to_string(step.dropArrowIndex);
    return {};
}

void Tutorial::ShowStep(const TutorialStep& step) {
    // Step 0 has no earlier arrow to hide. The previous index is checked again here because
    // MissingPartOf only looked at the current step.
    if (stepCounter > 0) {
        const int previous = tutorialSteps[static_cast<size_t>(stepCounter - 1)].dropArrowIndex;
        if (InRange(previous, arrowImages))
            arrowImages[static_cast<size_t>(previous)]->SetActive(false);
    }
    TilesHolder& holder = *tilesHolders[static_cast<size_t>(step.holderToPlaceIndex)];
    // Only this step's stack is made pickable; the colliders of the other stacks are left as they
    // are.
    if (auto* collider = holder.gameObject().GetComponent<engine::Collider>())
        collider->SetEnabled(true);
    arrowImages[static_cast<size_t>(step.dropArrowIndex)]->SetActive(true);
    TileBaseLock(step.dropTileIndex);
}

void Tutorial::HideAllArrows() {
    for (auto& arrow : arrowImages)
        if (arrow) arrow->SetActive(false);
}

void Tutorial::TutorialComplete() {
    engine::Log::Info(std::string(kCompleteLog));
    HideAllArrows();
}

void Tutorial::TileBaseLock(int unlockID) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // All cells are locked before the one is opened; the other way round, this loop would lock the
    // target again. An unlockID out of range leaves the whole layout locked.
    for (auto& cell : gm->Tiles)
        if (cell)
            if (auto* ground = cell->GetComponent<GroundTile>()) ground->LockTile();
    if (InRange(unlockID, gm->Tiles))
        if (auto* ground = gm->Tiles[static_cast<size_t>(unlockID)]->GetComponent<GroundTile>())
            ground->UnlockTile();
}

void Tutorial::UnlockTileBase() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    for (auto& cell : gm->Tiles)
        if (cell)
            if (auto* ground = cell->GetComponent<GroundTile>()) ground->UnlockTile();
}

void Tutorial::EndGuidance() {
    guidanceEnded_ = true;
    HideAllArrows();
    // Opens the board right away, so the player can go on without waiting for the next
    // CallNextStep.
    OpenBoard();
}

void Tutorial::OpenBoard() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Opening a cell that holds a stack would let the next one land on top.
    for (auto& cell : gm->Tiles) {
        if (!cell) continue;
        GroundTile* ground = cell->GetComponent<GroundTile>();
        if (!ground) continue;
        const bool holds = HoldsStack(*cell);
        // A locked cell is unlocked even when it holds a stack; an unlocked one only when it is
        // empty and lacks the ground tag.
        if (ground->locked() || (!holds && !cell->CompareTag(kGroundTileTag))) ground->UnlockTile();
        // Written after UnlockTile, so an occupied cell ends up untagged whatever that call did to
        // its tag.
        if (holds) cell->SetTag(engine::kUntagged);
    }
    for (auto& stack : tilesHolders)
        if (stack && OnOffer(*stack))
            if (auto* collider = stack->gameObject().GetComponent<engine::Collider>())
                collider->SetEnabled(true);
}
