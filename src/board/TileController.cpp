/// @file TileController.cpp
#include "board/TileController.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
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
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

void SetCellMaterial(engine::GameObject& cell, const std::string& material) {
    if (auto* ground = cell.GetComponent<GroundTile>()) ground->SetMaterial(material);
}

/// Screen height of the lowest edge of a shown widget and of the pictures on
/// it (the goal bar's icon hangs below the bar; its texts, which pulse, stay
/// inside); none while it is hidden.
std::optional<float> ScreenBottomOf(const engine::GameObject& widget) {
    if (!widget.activeInHierarchy()) return std::nullopt;
    const engine::CanvasFrame frame = engine::CanvasFrameOf(widget);
    float bottom = frame.rect().yMin();
    for (int c = 0; c < widget.childCount(); ++c)
        if (const engine::GameObject* child = widget.GetChild(c);
            child && child->activeInHierarchy() && child->GetComponent<engine::Image>()) {
            // Laid out from the widget's frame, as the walk from the canvas
            // down would lay it out; a canvas of its own starts a layout anew.
            const engine::CanvasFrame own = child->GetComponent<engine::Canvas>()
                                                ? engine::CanvasFrameOf(*child)
                                                : engine::ChildCanvasFrame(frame, *child);
            bottom = std::min(bottom, own.rect().yMin());
        }
    return engine::CanvasMapping::Current().CanvasToScreen({0, bottom}).y;
}

/// The far rim of the stack's top tile, which is what shows highest on
/// screen when the camera looks down along `away`.
std::optional<engine::Vector3> TopRim(const TilesHolder& stack, engine::Vector3 away) {
    std::optional<engine::Vector3> rim;
    for (const auto& tile : stack.tiles) {
        if (!tile || !tile->meshRenderer) continue;
        // The tile's hexagonal prism: base on its origin, one unit high,
        // circumradius half a unit, before scale.
        const engine::Transform& mesh = tile->meshRenderer->transform();
        const engine::Vector3 scale = mesh.lossyScale();
        const engine::Vector3 top = mesh.position() + engine::Vector3{0, scale.y, 0} +
                                    away * (0.5f * std::max(scale.x, scale.z));
        if (!rim || top.y > rim->y) rim = top;
    }
    return rim;
}

/// The plane through the camera of every point shown at screen height `y`,
/// facing up the screen.
struct ScreenLine {
    engine::Vector3 point, normal;

    ScreenLine(engine::Vector3 point_, engine::Vector3 normal_) : point(point_), normal(normal_) {}
    ScreenLine(const engine::Camera& camera, float y) {
        const engine::Ray left = camera.ScreenPointToRay({0, y});
        const engine::Ray right =
            camera.ScreenPointToRay({static_cast<float>(camera.pixelWidth()), y});
        point = left.origin;
        normal = engine::Vector3::Cross(left.direction, right.direction);
        const engine::Ray higher = camera.ScreenPointToRay({0, y + 1});
        if (engine::Vector3::Dot(higher.GetPoint(1) - point, normal) < 0) normal = -normal;
    }
    bool Above(engine::Vector3 p) const { return engine::Vector3::Dot(p - point, normal) > 0; }
    /// How far `p` must move along `direction` to come onto the line; none
    /// when that direction does not bring it down the screen.
    std::optional<float> Reach(engine::Vector3 p, engine::Vector3 direction) const {
        const float towards = engine::Vector3::Dot(direction, normal);
        if (towards >= -1e-6f) return std::nullopt;
        return -engine::Vector3::Dot(p - point, normal) / towards;
    }
};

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
    lowered_ = {};
    mZCoord = main->WorldToScreenPoint(transform().position()).z;
    mOffset = transform().position() - PointerWorldPoint(e.screenPosition);
    if (SoundController::instance) SoundController::instance->PlayShortVibration();
}

void TileController::OnPointerDrag(const engine::PointerEventData& e) {
    const BoardContext* board = BoardContext::instance.get();
    if (!board || !board->TileControlEnabled() || !isMouseDown || dropped_) return;
    if (board->InputBlocked()) return;
    const engine::Vector3 p = PointerWorldPoint(e.screenPosition);
    const engine::Vector3 carry{p.x + mOffset.x + touchOffset.x, touchOffset.y + kHoldHeight,
                                p.z + mOffset.z + touchOffset.z};
    const engine::Vector3 shown = ShownAt(carry);
    lowered_ = shown - carry;
    transform().SetPosition(shown);
}

TileController::CeilingKey TileController::KeyOf(const engine::Camera& camera, float y) {
    return {std::bit_cast<std::uint32_t>(y),
            std::bit_cast<std::uint32_t>(camera.fieldOfView),
            std::bit_cast<std::uint32_t>(camera.orthographicSize),
            std::bit_cast<std::uint32_t>(camera.nearClipPlane),
            static_cast<std::uint32_t>(camera.pixelWidth()),
            static_cast<std::uint32_t>(camera.pixelHeight()),
            camera.orthographic ? 1u : 0u};
}

engine::Vector3 TileController::ShownAt(engine::Vector3 carry) const {
    const BoardContext* board = BoardContext::instance.get();
    engine::Camera* main = engine::Camera::main();
    const TilesHolder* stack = Stack();
    if (!board || !board->heldStackCeiling || !main || !stack) return carry;
    const std::optional<float> edge = ScreenBottomOf(*board->heldStackCeiling);
    if (!edge) return carry;
    const float gap = kCeilingGap * engine::CanvasMapping::Current().scale;
    // The line only moves with the camera or the goal bar: worked out again
    // when what it is made from differs, bit for bit, from the last time.
    const float y = *edge - gap;
    const std::uint64_t cameraMatrix = main->transform().matrixVersion();
    const CeilingKey key = KeyOf(*main, y);
    if (ceilingCamera_.get() != main || ceilingMatrix_ != cameraMatrix || ceilingKey_ != key) {
        const ScreenLine line(*main, y);
        ceilingCamera_ = main;
        ceilingMatrix_ = cameraMatrix;
        ceilingKey_ = key;
        ceilingPoint_ = line.point;
        ceilingNormal_ = line.normal;
    }
    const ScreenLine ceiling(ceilingPoint_, ceilingNormal_);
    const engine::Vector3 forward = main->forward();
    const engine::Vector3 away = engine::Vector3{forward.x, 0, forward.z}.Normalized();
    const std::optional<engine::Vector3> rim = TopRim(*stack, away);
    if (!rim || forward.y >= 0) return carry;
    const engine::Vector3 rimFromStack = *rim - transform().position();
    if (!ceiling.Above(carry + rimFromStack)) return carry;
    // Lowered along the cell ray, as if setting the stack down on its cell.
    const std::optional<float> sink = ceiling.Reach(carry + rimFromStack, forward);
    if (!sink) return carry;
    engine::Vector3 shown = carry + forward * *sink;
    const float lowest = std::min(kLowestHoldHeight, carry.y);
    if (shown.y >= lowest) return shown;
    // As low as it goes: from here on it only stops short of the ceiling.
    shown = carry + forward * ((lowest - carry.y) / forward.y);
    const std::optional<float> back = ceiling.Reach(shown + rimFromStack, -away);
    return back ? shown - away * std::max(0.f, *back) : shown;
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
        // From where the pointer carries the stack: a stack drawn lower near
        // the top of the screen still finds the cell it is carried to.
        const engine::Ray ray(raypos->transform().position() - lowered_, cam->forward());
        if (CellRay(ray, board->groundTileLayerMask) &&
            hit.collider->gameObject().CompareTag(kGroundTileTag)) {
            Highlight(*hit.collider);
            return;
        }
    }
    ClearHighlight();
}

bool TileController::CellRay(const engine::Ray& ray, int layerMask) {
    // A stack held still over a board that stands still asks the same
    // question again: the answer stays while the physics world does.
    const std::uint64_t changes = engine::Physics::Changes(layerMask);
    const RayKey key{std::bit_cast<std::uint32_t>(ray.origin.x),
                     std::bit_cast<std::uint32_t>(ray.origin.y),
                     std::bit_cast<std::uint32_t>(ray.origin.z),
                     std::bit_cast<std::uint32_t>(ray.direction.x),
                     std::bit_cast<std::uint32_t>(ray.direction.y),
                     std::bit_cast<std::uint32_t>(ray.direction.z),
                     static_cast<std::uint32_t>(layerMask)};
    if (!rayKept_ || changes != rayChanges_ || key != rayKey_) {
        rayFound_ = engine::Physics::Raycast(ray, hit, kRayLength, layerMask);
        rayHit_ = hit;
        rayKept_ = true;
        rayChanges_ = changes;
        rayKey_ = key;
    }
    hit = rayHit_;
    return rayFound_;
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
