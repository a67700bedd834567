/// @file Tutorial.cpp
#include "level/Tutorial.h"

#include <string>

#include "board/GroundTile.h"
#include "board/TilesHolder.h"
#include "level/GameManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"

bool Tutorial::IsTutorial() {
    return GameManager::instance && GameManager::instance->levelNo == 0;
}

void Tutorial::CallNextStep() {
    engine::Log::Info("TutoStep " + std::to_string(stepCounter));
    const int steps = static_cast<int>(tutorialSteps.size());
    if (stepCounter < steps) {
        const TutorialStep& step = tutorialSteps[static_cast<size_t>(stepCounter)];
        if (stepCounter > 0) {
            const int previous = tutorialSteps[static_cast<size_t>(stepCounter - 1)].dropArrowIndex;
            if (previous >= 0 && previous < static_cast<int>(arrowImages.size()) &&
                arrowImages[static_cast<size_t>(previous)])
                arrowImages[static_cast<size_t>(previous)]->SetActive(false);
        }
        if (step.holderToPlaceIndex >= 0 &&
            step.holderToPlaceIndex < static_cast<int>(tilesHolders.size())) {
            if (TilesHolder* holder =
                    tilesHolders[static_cast<size_t>(step.holderToPlaceIndex)].get())
                if (auto* collider = holder->gameObject().GetComponent<engine::Collider>())
                    collider->SetEnabled(true);
        }
        if (step.dropArrowIndex >= 0 &&
            step.dropArrowIndex < static_cast<int>(arrowImages.size()) &&
            arrowImages[static_cast<size_t>(step.dropArrowIndex)])
            arrowImages[static_cast<size_t>(step.dropArrowIndex)]->SetActive(true);
        TileBaseLock(step.dropTileIndex);
    }
    if (stepCounter == steps) TutorialComplete();
    ++stepCounter;
}

void Tutorial::HideAllArrows() {
    for (auto& arrow : arrowImages)
        if (arrow) arrow->SetActive(false);
}

void Tutorial::TutorialComplete() {
    engine::Log::Info("TUTORIAL COMPLETE");
    HideAllArrows();
}

void Tutorial::TileBaseLock(int unlockID) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    for (auto& cell : gm->Tiles)
        if (cell)
            if (auto* ground = cell->GetComponent<GroundTile>()) ground->LockTile();
    if (unlockID >= 0 && unlockID < static_cast<int>(gm->Tiles.size()) &&
        gm->Tiles[static_cast<size_t>(unlockID)])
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
