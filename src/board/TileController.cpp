/// @file TileController.cpp
#include "board/TileController.h"

#include <string>

#include "analytics/ByteBrewController.h"
#include "board/BoardInput.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "board/TilesHolderSpawner.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "level/Tutorial.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/tween/Tween.h"

namespace {

void SetCellMaterial(engine::GameObject& cell, const std::string& material) {
    if (auto* ground = cell.GetComponent<GroundTile>()) ground->SetMaterial(material);
}

}  // namespace

void TileController::Awake() {
    // Taken as soon as the offer adds the component, while the stack rests at
    // its spawn point, so a press in the very next frame finds it ready.
    raypos = gameObject().GetChild(1);
    if (GameManager* gm = GameManager::instance.get()) {
        selectedGroundMat = gm->selectedGroundMat;
        groundMat = gm->groundMat;
    }
    initialPos = transform().position();
}

TilesHolder* TileController::Stack() const {
    return gameObject().GetComponent<TilesHolder>();
}

engine::Vector3 TileController::PointerWorldPoint(engine::Vector2 screen) const {
    const engine::Camera* main = engine::Camera::main();
    if (!main) return transform().position();
    return main->ScreenToWorldPoint({screen.x, screen.y, mZCoord});
}

// Pointer ---------------------------------------------------------------------

void TileController::OnPointerDown(const engine::PointerEventData& e) {
    if (dropped_) return;
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->touchActive || !gm->TileControlEnabled || BoardInput::Blocked()) return;
    const engine::Camera* main = engine::Camera::main();
    if (!main) return;
    // Picked up again on its way back to the offer.
    returnMove_.Kill();
    isMouseDown = true;
    mZCoord = main->WorldToScreenPoint(transform().position()).z;
    mOffset = transform().position() - PointerWorldPoint(e.screenPosition);
    if (SoundController::instance) SoundController::instance->PlayShortVibration();
}

void TileController::OnPointerDrag(const engine::PointerEventData& e) {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->TileControlEnabled || !isMouseDown || dropped_) return;
    if (BoardInput::Blocked()) return;
    const engine::Vector3 p = PointerWorldPoint(e.screenPosition);
    transform().SetPosition({p.x + mOffset.x + touchOffset.x, touchOffset.y + kHoldHeight,
                             p.z + mOffset.z + touchOffset.z});
}

void TileController::OnPointerUp(const engine::PointerEventData&) {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->TileControlEnabled || !isMouseDown || dropped_) return;
    // The last move of a release reaches the stack in the same frame, before
    // this frame's ray; the stack lands on the cell under it now.
    UpdateHighlight();
    isMouseDown = false;
    if (!targetPos || BoardInput::Blocked()) {
        ClearHighlight();
        ReturnToOffer();
        return;
    }
    Drop(*targetPos);
}

// Highlight -------------------------------------------------------------------

void TileController::Update() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The level ended or a panel came up while the stack was held.
    if (isMouseDown && BoardInput::Blocked()) {
        isMouseDown = false;
        ClearHighlight();
        ReturnToOffer();
        return;
    }
    if (gm->TileControlEnabled) UpdateHighlight();
}

void TileController::UpdateHighlight() {
    const GameManager* gm = GameManager::instance.get();
    if (!cam) cam = engine::Camera::main();
    // Only a held stack looks for a cell: the ray of a resting one could
    // only lead to clearing a highlight it does not have.
    if (gm && cam && raypos && isMouseDown) {
        const engine::Ray ray(raypos->transform().position(), cam->forward());
        if (engine::Physics::Raycast(ray, hit, kRayLength, gm->groundTileLayerMask) &&
            hit.collider->gameObject().CompareTag(kGroundTileTag)) {
            Highlight(*hit.collider);
            return;
        }
    }
    ClearHighlight();
}

void TileController::Highlight(engine::Collider& cell) {
    if (lasthit && lasthit.get() != &cell) SetCellMaterial(lasthit->gameObject(), groundMat);
    SetCellMaterial(cell.gameObject(), selectedGroundMat);
    lasthit = &cell;
    targetPos = &cell.gameObject();
    target = &cell.gameObject();
}

void TileController::ClearHighlight() {
    if (lasthit) SetCellMaterial(lasthit->gameObject(), groundMat);
    lasthit.reset();
    targetPos.reset();
}

// Release ---------------------------------------------------------------------

void TileController::ReturnToOffer() {
    returnMove_ =
        engine::DOMove(transform(), initialPos, kReturnDuration).SetEase(engine::Ease::OutSine);
}

void TileController::Drop(engine::GameObject& cell) {
    GameManager* gm = GameManager::instance.get();
    TilesHolderSpawner* offer = gm ? gm->tileHolderSpawner.get() : nullptr;
    TilesHolder* stack = Stack();
    dropped_ = true;
    if (gm && offer && offer->TouchDisable) gm->TileControlEnabled = false;
    if (SoundController* sound = SoundController::instance.get()) {
        sound->PlayShortVibration();
        sound->TilePlaceSound();
    }
    if (gm && gm->tileBase) transform().SetRotation(gm->tileBase->transform().rotation());
    cell.SetTag(engine::kUntagged);
    if (stack) {
        stack->SetEnabled(true);
        stack->groundTile = &cell;
    }
    SetCellMaterial(cell, groundMat);
    transform().SetParent(&cell.transform());
    gameObject().SetLayer(kPlacedStackLayer);
    // Moved in the cell's own space, so the stack lands on its cell even if
    // the board is turned while it falls.
    engine::DOLocalMove(transform(), {0, kDropHeight, 0}, dropDuration).SetEase(dropEase);
    Invoke([this] { InvokeCallTilesHolder(); }, dropDuration + kResolutionDelayAfterDrop,
           engine::TimeMode::Realtime);
    if (offer && stack) offer->TakeFromOffer(*stack);
    if (Tutorial::IsTutorial()) {
        Tutorial* tutorial = gm ? gm->tutorial.get() : nullptr;
        const int step = tutorial ? tutorial->stepCounter : 0;
        if (tutorial) tutorial->HideAllArrows();
        if (ByteBrewController::Instance)
            ByteBrewController::Instance->LogTutorialStepComplete(step);
        engine::Log::Info(kTutorialStepCompleteLog + std::to_string(step));
    }
}

void TileController::InvokeCallTilesHolder() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->tileHolderChecker)
        gm->tileHolderChecker->CheckOneTilesHolder(engine::Ref<TilesHolder>(Stack()));
    engine::Destroy(this);
}
