/// @file SwipePowerUpScript.h
/// Makes a board stack draggable while the swipe mode runs: the player
/// carries it above the board and drops it on a free cell (a move) or on
/// another stack (a swap, previewed while held). The first completed move
/// uses the swipe and ends the mode; the moved stack then gets a merge check.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

class DragToRotate;
class TilesHolder;

class SwipePowerUpScript : public engine::Component {
public:
    /// Still reacts; cleared once the moved stack's check has started.
    bool isActive = false;
    bool isMouseDown = false;
    float mZCoord = 0;
    engine::Vector3 mOffset;
    /// Where the stack goes back to when released over nothing.
    engine::Vector3 initialPos;
    /// Origin of the downward ray that finds what lies under the held stack.
    engine::Ref<engine::GameObject> raypos;
    engine::RaycastHit hit;
    /// The current target: a free cell, or another stack.
    engine::Ref<engine::Collider> lasthit;
    /// The cell the stack would move to.
    engine::Ref<engine::GameObject> targetPos;
    std::string selectedGroundMat, groundMat;

    static constexpr float kHoldHeight = 3;
    static constexpr float kRayLength = 100;
    /// A stack rests this far above its cell.
    static constexpr float kRestHeight = 0.25f;
    static constexpr float kReturnSeconds = 0.3f;
    static constexpr float kSettleSeconds = 0.25f;
    /// Game seconds from the release to the moved stack's merge check.
    static constexpr double kCheckDelay = 0.4;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    /// The delayed merge check of the moved stack; then the component goes.
    void InvokeCallTilesHolder();
    /// Gives up the current target unless `hitItem` is that target or this
    /// stack.
    void SetLastHit(const engine::RaycastHit& hitItem);

    /// The move of this stack was completed (its check may still be waiting).
    bool moved() const { return moved_; }

private:
    TilesHolder* Stack() const;
    engine::Vector3 PointerWorldPoint(engine::Vector2 screen) const;
    /// The ray step: highlight a free cell or preview a swap.
    void UpdateTarget();
    /// Puts the current target back as it was and forgets it.
    void RestoreLastHit();
    void CompleteMove();
    /// The board does not turn under a held stack.
    void HoldBoard(bool hold);

    bool moved_ = false;
    engine::Ref<DragToRotate> heldRotation_;
};
