/// @file SwipePowerUpScript.cpp
#include "powerups/SwipePowerUpScript.h"

#include "board/BoardTags.h"
#include "board/DragToRotate.h"
#include "board/GroundTile.h"
#include "board/TilesHolder.h"
#include "board/TilesHolderChecker.h"
#include "frontend/SoundController.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/tween/Tween.h"
#include "powerups/PowerUps.h"

namespace {

// Serves as a world offset in RestingOn and as a local position at the end of CompleteMove.
constexpr engine::Vector3 kAboveCell{0, SwipePowerUpScript::kRestHeight, 0};

void SetCellMaterial(engine::GameObject& cell, const std::string& material) {
    if (auto* ground = cell.GetComponent<GroundTile>()) ground->SetMaterial(material);
}

// The cell must not be null; each caller tests its reference first.
engine::Vector3 RestingOn(const engine::Ref<engine::GameObject>& cell) {
    return cell->transform().position() + kAboveCell;
}

}  // namespace

void SwipePowerUpScript::Start() {
    isActive = true;
    // The second child marks where the downward ray starts, so the order of the stack's children
    // matters.
    raypos = gameObject().GetChild(1);
    if (const GameManager* gm = GameManager::instance.get()) {
        selectedGroundMat = gm->selectedGroundMat;
        groundMat = gm->groundMat;
    }
    // The place the stack slides back to when it is released without a target or the mode ends
    // while it is held.
    initialPos = transform().position();
}

TilesHolder* SwipePowerUpScript::Stack() const {
    return gameObject().GetComponent<TilesHolder>();
}

// A screen point needs a depth to become a world point; mZCoord holds the stack's depth from the
// moment it was picked up. Without a camera the stack's own position is returned, so nothing
// moves.
engine::Vector3 SwipePowerUpScript::PointerWorldPoint(engine::Vector2 screen) const {
    const engine::Camera* main = engine::Camera::main();
    if (!main) return transform().position();
    return main->ScreenToWorldPoint({screen.x, screen.y, mZCoord});
}

// Pointer ---------------------------------------------------------------------

void SwipePowerUpScript::OnPointerDown(const engine::PointerEventData& e) {
    // Once the move is made the stack settles and waits for its check; it is
    // no longer the player's to pick up.
    if (!isActive || moved_ || destroyPending()) return;
    const engine::Camera* main = engine::Camera::main();
    if (!main) return;
    isMouseDown = true;
    // The depth must be known before the offset, because PointerWorldPoint uses it. The offset
    // keeps the stack from jumping to the pointer: a stack at x 2.0 grabbed at 1.7 gets 0.3, and a
    // pointer at 3.0 later puts it at 3.3.
    mZCoord = main->WorldToScreenPoint(transform().position()).z;
    mOffset = transform().position() - PointerWorldPoint(e.screenPosition);
    HoldBoard(true);
}

void SwipePowerUpScript::OnPointerDrag(const engine::PointerEventData& e) {
    if (!isActive || !isMouseDown || moved_) return;
    const engine::Vector3 p = PointerWorldPoint(e.screenPosition);
    // Height is fixed while dragging, so only x and z follow the pointer.
    transform().SetPosition({p.x + mOffset.x, kHoldHeight, p.z + mOffset.z});
}

void SwipePowerUpScript::OnPointerUp(const engine::PointerEventData&) {
    if (!isActive || !isMouseDown || moved_) return;
    // The release's last move reached the stack this frame, before the ray.
    UpdateTarget();
    // Cleared only after UpdateTarget, which accepts no new target once the stack is not held.
    isMouseDown = false;
    HoldBoard(false);
    if (!targetPos) {
        engine::DOMove(transform(), initialPos, kReturnSeconds).SetEase(engine::Ease::OutSine);
        return;
    }
    const TilesHolder* stack = Stack();
    // A drop on its own cell is no move: nothing is charged and the mode stays on.
    if (stack && targetPos == stack->groundTile) {
        // Worked out before RestoreLastHit, which empties targetPos.
        const engine::Vector3 home = RestingOn(targetPos);
        RestoreLastHit();
        engine::DOMove(transform(), home, kSettleSeconds).SetEase(engine::Ease::OutSine);
        return;
    }
    CompleteMove();
}

// Target ------------------------------------------------------------------------

void SwipePowerUpScript::Update() {
    if (!isActive || moved_ || destroyPending()) return;
    UpdateTarget();
}

// Looks straight down from the ray marker and keeps three things in step: the target cell, the
// collider last hit and the preview shown for it. With nothing below, the preview is undone and
// the target is dropped.
void SwipePowerUpScript::UpdateTarget() {
    if (!raypos) return;
    const engine::Ray ray(raypos->transform().position(), raypos->transform().up() * -1.f);
    if (!engine::Physics::Raycast(ray, hit, kRayLength, engine::kAllLayers)) {
        if (lasthit) RestoreLastHit();
        return;
    }
    engine::GameObject& object = hit.collider->gameObject();
    // This also holds a swap preview steady. Once the other stack has been moved away, the ray can
    // meet its bare cell, which is already the target, and lasthit goes on naming the other stack
    // for CompleteMove.
    if (targetPos && &object == targetPos.get()) return;
    if (!isMouseDown) return;
    if (object.CompareTag(kGroundTileTag)) {
        // The former preview is undone before lasthit is overwritten, as it is the only record of
        // what to restore.
        if (lasthit && lasthit.get() != hit.collider) SetLastHit(hit);
        lasthit = hit.collider;
        targetPos = &object;
        SetCellMaterial(object, selectedGroundMat);
        return;
    }
    // Other objects, and this stack itself, leave the present target unchanged.
    if (!object.CompareTag(kTileHolderTag) || &object == &gameObject()) return;
    TilesHolder* other = object.GetComponent<TilesHolder>();
    SetLastHit(hit);
    lasthit = hit.collider;
    targetPos = other ? other->groundTile : nullptr;
    if (!other) return;
    // The swap as it would turn out: this stack on the other's cell, the
    // other, faint, on this one's. The next drag step lifts this one back
    // under the finger.
    other->SetTransparentMaterial(true);
    if (targetPos) transform().SetPosition(RestingOn(targetPos));
    if (const TilesHolder* self = Stack(); self && self->groundTile)
        other->transform().SetPosition(RestingOn(self->groundTile));
}

// Despite the name it stores nothing: it undoes the last preview when the ray has moved on to
// something else. The same object or this stack itself does not count as moving on.
void SwipePowerUpScript::SetLastHit(const engine::RaycastHit& hitItem) {
    if (!lasthit) return;
    const engine::GameObject* item = hitItem.collider ? &hitItem.collider->gameObject() : nullptr;
    if (item == &lasthit->gameObject() || item == &gameObject()) return;
    RestoreLastHit();
}

// Another stack becomes solid again and returns to its groundTile, which the preview never
// changes; a plain cell gets its normal material back. The target is emptied too, so a release
// right after this finds none.
void SwipePowerUpScript::RestoreLastHit() {
    if (lasthit) {
        engine::GameObject& object = lasthit->gameObject();
        TilesHolder* other = object.GetComponent<TilesHolder>();
        if (other && &object != &gameObject()) {
            other->SetTransparentMaterial(false);
            if (other->groundTile) other->transform().SetPosition(RestingOn(other->groundTile));
        } else {
            SetCellMaterial(object, groundMat);
        }
    }
    lasthit.reset();
    targetPos.reset();
}

// The move ----------------------------------------------------------------------

void SwipePowerUpScript::CompleteMove() {
    // Set first, so that pointer input, Update and RemoveSwipeComponents leave this script alone
    // from here on.
    moved_ = true;
    TilesHolder* stack = Stack();
    // Both cells are copied now because groundTile is rewritten below. For a swap lasthit is the
    // other stack; for a move to a free cell it is the cell, which has no TilesHolder, and other
    // is null.
    const engine::Ref<engine::GameObject> oldCell = stack ? stack->groundTile : nullptr;
    const engine::Ref<engine::GameObject> target = targetPos;
    TilesHolder* other = lasthit ? lasthit->gameObject().GetComponent<TilesHolder>() : nullptr;

    if (SoundController::instance) SoundController::instance->TilePlaceSound();
    // One swipe is one move, so the remaining stacks stop being draggable.
    for (SwipePowerUpScript* swipeScript :
         engine::Engine::Current().world().FindObjectsOfType<SwipePowerUpScript>(true))
        if (swipeScript != this) engine::Destroy(swipeScript);
    if (PowerUps* powerUps = PowerUps::instance.get()) {
        if (powerUps->SwipePowerUpHandSign) powerUps->SwipePowerUpHandSign->SetActive(false);
        powerUps->AfterUseSwipe();
    }

    if (other) {
        // The other stack already stands where the preview put it; it now
        // belongs to that cell in every sense.
        other->groundTile = oldCell;
        other->SetTransparentMaterial(false);
        if (oldCell) {
            other->transform().SetParent(&oldCell->transform());
            other->transform().SetPosition(RestingOn(oldCell));
        }
    } else {
        // The vacated cell becomes a valid target again. In a swap it is occupied at once, so its
        // tag is left alone.
        if (oldCell) oldCell->SetTag(std::string(kGroundTileTag));
        SetCellMaterial(*target, groundMat);
    }
    // Without the ground tag UpdateTarget no longer takes this cell for a free one.
    target->SetTag(engine::kUntagged);
    if (stack) {
        stack->SetEnabled(true);
        stack->groundTile = target;
    }
    gameObject().SetLayer(kPlacedStackLayer);
    // The parent is set before the local tween starts, since kAboveCell is meant relative to the
    // new cell.
    transform().SetParent(&target->transform());
    // Settled in the cell's own space, so a turn of the board meanwhile
    // cannot leave the stack beside its cell.
    engine::DOLocalMove(transform(), kAboveCell, kSettleSeconds).SetEase(engine::Ease::OutSine);
    // The move is final, so there is no preview left to restore.
    lasthit.reset();
    // The wait runs on game time, and this script must stay alive until it is over.
    Invoke([this] { InvokeCallTilesHolder(); }, kCheckDelay, engine::TimeMode::Game);
}

// Hands the settled stack to the board's checker, then ends the script. Without a checker the
// script still removes itself.
void SwipePowerUpScript::InvokeCallTilesHolder() {
    if (!isActive) return;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->tileHolderChecker)
        gm->tileHolderChecker->CheckOneTilesHolder(engine::Ref<TilesHolder>(Stack()));
    isActive = false;
    engine::Destroy(this);
}

// Ending --------------------------------------------------------------------------

void SwipePowerUpScript::HoldBoard(bool hold) {
    if (hold) {
        const GameManager* gm = GameManager::instance.get();
        DragToRotate* rotation =
            gm && gm->tileBase ? gm->tileBase->GetComponent<DragToRotate>() : nullptr;
        if (rotation && rotation->enabled()) {
            rotation->SetEnabled(false);
            heldRotation_ = rotation;
        }
        return;
    }
    if (heldRotation_ && !heldRotation_->gameObject().destroyPending())
        heldRotation_->SetEnabled(true);
    heldRotation_.reset();
}

void SwipePowerUpScript::OnDestroy() {
    // Leaving with the scene: everything goes together, nothing to put back.
    if (gameObject().destroyPending()) return;
    // Comes before the moved_ test, so the board's rotation is given back however the script ends.
    HoldBoard(false);
    if (moved_) return;
    // The mode ended while the player held this stack: the preview and the
    // stack go back where they were.
    RestoreLastHit();
    // Only a held stack has left its place by the player's hand; the others need no return tween.
    if (isMouseDown) {
        isMouseDown = false;
        engine::DOMove(transform(), initialPos, kReturnSeconds).SetEase(engine::Ease::OutSine);
    }
}
