/// @file TileController.cpp
#include "board/TileController.h"

#include <string>

#include "analytics/ByteBrewController.h"
#include "board/BoardContext.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "board/TilesHolderSpawner.h"
#include "frontend/SoundController.h"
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
    if (const BoardContext* board = BoardContext::instance.get()) {
        selectedGroundMat = board->selectedGroundMat;
        groundMat = board->groundMat;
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
    const BoardContext* board = BoardContext::instance.get();
    if (!board || !board->TouchActive() || !board->TileControlEnabled() || board->InputBlocked())
        return;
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
    const BoardContext* board = BoardContext::instance.get();
    if (!board || !board->TileControlEnabled() || !isMouseDown || dropped_) return;
    if (board->InputBlocked()) return;
    const engine::Vector3 p = PointerWorldPoint(e.screenPosition);
    transform().SetPosition({p.x + mOffset.x + touchOffset.x, touchOffset.y + kHoldHeight,
                             p.z + mOffset.z + touchOffset.z});
}

void TileController::OnPointerUp(const engine::PointerEventData&) {
    const BoardContext* board = BoardContext::instance.get();
    if (!board || !board->TileControlEnabled() || !isMouseDown || dropped_) return;
    // The last move of a release reaches the stack in the same frame, before
    // this frame's ray; the stack lands on the cell under it now.
    UpdateHighlight();
    isMouseDown = false;
    if (!targetPos || board->InputBlocked()) {
        ClearHighlight();
        ReturnToOffer();
        return;
    }
    Drop(*targetPos);
}

engine::Vector2 TileController::PointerToCarryOver(const engine::Camera& camera, float depth,
                                                   engine::Vector3 offset,
                                                   engine::Vector3 rayFromStack,
                                                   engine::Vector3 target) const {
    const engine::Vector3 forward = camera.forward();
    const engine::Vector3 eye = camera.transform().position();
    const float rayHeight = touchOffset.y + kHoldHeight + rayFromStack.y;
    const engine::Vector3 held =
        target - forward * ((rayHeight - target.y) / -forward.y) - rayFromStack;
    engine::Vector3 p{held.x - offset.x - touchOffset.x, 0, held.z - offset.z - touchOffset.z};
    // The pointer's world point lies at the press's depth in front of the camera.
    p.y = eye.y + (depth - (p.x - eye.x) * forward.x - (p.z - eye.z) * forward.z) / forward.y;
    const engine::Vector3 screen = camera.WorldToScreenPoint(p);
    return {screen.x, screen.y};
}

// Highlight -------------------------------------------------------------------

void TileController::Update() {
    const BoardContext* board = BoardContext::instance.get();
    if (!board) return;
    // The level ended or a panel came up while the stack was held.
    if (isMouseDown && board->InputBlocked()) {
        isMouseDown = false;
        ClearHighlight();
        ReturnToOffer();
        return;
    }
    if (board->TileControlEnabled()) UpdateHighlight();
}

void TileController::UpdateHighlight() {
    const BoardContext* board = BoardContext::instance.get();
    if (!cam) cam = engine::Camera::main();
    // Only a held stack looks for a cell: the ray of a resting one could
    // only lead to clearing a highlight it does not have.
    if (board && cam && raypos && isMouseDown) {
        const engine::Ray ray(raypos->transform().position(), cam->forward());
        if (engine::Physics::Raycast(ray, hit, kRayLength, board->groundTileLayerMask) &&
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
    const BoardContext* board = BoardContext::instance.get();
    TilesHolderSpawner* offer = board ? board->offer.get() : nullptr;
    TilesHolder* stack = Stack();
    dropped_ = true;
    if (board && offer && offer->TouchDisable) board->SetTileControlEnabled(false);
    if (SoundController* sound = SoundController::instance.get()) {
        sound->PlayShortVibration();
        sound->TilePlaceSound();
    }
    if (board && board->tileBase) transform().SetRotation(board->tileBase->transform().rotation());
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
    if (BoardContext::InTutorial()) {
        const int step = board->TutorialStep();
        BoardContext::Call(board->hideTutorialArrows);
        if (ByteBrewController::Instance)
            ByteBrewController::Instance->LogTutorialStepComplete(step);
        engine::Log::Info(kTutorialStepCompleteLog + std::to_string(step));
    }
}

void TileController::InvokeCallTilesHolder() {
    const BoardContext* board = BoardContext::instance.get();
    if (board && board->checker)
        board->checker->CheckOneTilesHolder(engine::Ref<TilesHolder>(Stack()));
    engine::Destroy(this);
}
