/// @file TileController.h
/// The drag component of an offered stack: the player presses the stack,
/// carries it above the board with the free cell under it highlighted, and
/// releases it there to drop it or anywhere else to send it back. The offer
/// adds it; it removes itself once the dropped stack's resolution starts. A
/// pre-placed stack never carries one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/tween/Easing.h"
#include "platform/engine/tween/TweenHandle.h"

class TilesHolder;

class TileController : public engine::Component {
public:
    /// Held stack's offset from the pointer: x and z are added, y + 3 is the
    /// holding height. Lifted and pushed away so the finger does not hide it.
    engine::Vector3 touchOffset{0, 1.5f, 1.5f};
    /// Stack position minus the pointer's world point, taken at the press.
    engine::Vector3 mOffset;
    /// Screen depth of the stack at the press.
    float mZCoord = 0;
    /// The highlighted free cell.
    engine::Ref<engine::GameObject> targetPos;
    /// The stack's place in the offer, taken when the component is added.
    engine::Vector3 initialPos;
    engine::Ref<engine::GameObject> target;
    bool isMouseDown = false;
    std::string selectedGroundMat;
    std::string groundMat;
    /// Origin of the ray that finds the cell under the held stack.
    engine::Ref<engine::GameObject> raypos;
    float dropDuration = 0.25f;
    engine::Ease dropEase = engine::Ease::OutSine;
    engine::RaycastHit hit;
    /// Collider of the highlighted cell.
    engine::Ref<engine::Collider> lasthit;
    /// Camera whose viewing direction the cell ray follows.
    engine::Ref<engine::Camera> cam;

    /// Length of the cell ray.
    static constexpr float kRayLength = 100;
    /// Holding height above touchOffset.y.
    static constexpr float kHoldHeight = 3;
    static constexpr float kReturnDuration = 0.3f;
    /// The dropped stack rests this far above its cell.
    static constexpr float kDropHeight = 0.25f;
    /// Real seconds after the drop move before resolution starts.
    static constexpr double kResolutionDelayAfterDrop = 0.15;
    static constexpr const char* kTutorialStepCompleteLog = "Tutorial Step Complete ";
    /// Canvas units kept between a held stack's top and the ceiling widget.
    static constexpr float kCeilingGap = 14;
    /// A held stack lowered near the top of the screen comes no closer to the
    /// board than this (its base's height); it then stops going up.
    static constexpr float kLowestHoldHeight = 1.25f;

    void Awake() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    /// The delayed start of resolution after the drop: the single check on
    /// this stack; then the component removes itself.
    void InvokeCallTilesHolder();

    /// The stack has been dropped on the board.
    bool dropped() const { return dropped_; }

    /// Where on screen the pointer must be for the held stack's cell ray to
    /// pass through the world point `target`: the inverse of the carry in
    /// OnPointerDrag, for a press taken at screen depth `depth` with the stack
    /// `offset` from the pointer's world point (mZCoord and mOffset once the
    /// press has happened). `rayFromStack` is the ray's origin relative to the
    /// stack. What the bot and the tests aim their drags with.
    engine::Vector2 PointerToCarryOver(const engine::Camera& camera, float depth,
                                       engine::Vector3 offset, engine::Vector3 rayFromStack,
                                       engine::Vector3 target) const;

    /// Where the held stack is drawn when the pointer carries it to `carry`:
    /// at `carry`, unless its top would then show above the lower edge of
    /// the board's ceiling widget (the goal bar). Then it is lowered along
    /// the cell ray, so it still hangs over the cell it is carried to, far
    /// enough to stay below that edge; at kLowestHoldHeight it goes no lower
    /// and no further up. The cell under the stack is always the one under
    /// `carry`: how the stack is drawn never changes where it drops.
    engine::Vector3 ShownAt(engine::Vector3 carry) const;

    /// The drop on a free cell, as a release over the highlighted `cell`
    /// makes it: the stack lands on the cell, leaves the offer, and its
    /// single check starts dropDuration + 0.15 s of real time later.
    void Drop(engine::GameObject& cell);

private:
    /// The pointer's world point at the depth of the press.
    engine::Vector3 PointerWorldPoint(engine::Vector2 screen) const;
    /// The ray step: highlights the free cell under the held stack, or none.
    void UpdateHighlight();
    /// Physics::Raycast of the cell ray into `hit`, kept while neither the
    /// ray nor the physics world it looks into has changed.
    bool CellRay(const engine::Ray& ray, int layerMask);
    void Highlight(engine::Collider& cell);
    void ClearHighlight();
    void ReturnToOffer();
    TilesHolder* Stack() const;

    /// Everything besides the camera's place a screen line is made from.
    using CeilingKey = std::array<std::uint32_t, 7>;
    static CeilingKey KeyOf(const engine::Camera& camera, float y);

    bool dropped_ = false;
    engine::Tween returnMove_;
    /// The last cell ray, what it was cast into, and what it found.
    using RayKey = std::array<std::uint32_t, 7>;
    RayKey rayKey_{};
    std::uint64_t rayChanges_ = 0;
    bool rayKept_ = false;
    bool rayFound_ = false;
    engine::RaycastHit rayHit_;
    /// The ceiling's screen line as last worked out, and what it came from.
    mutable engine::Ref<engine::Camera> ceilingCamera_;
    mutable std::uint64_t ceilingMatrix_ = 0;
    mutable CeilingKey ceilingKey_{};
    mutable engine::Vector3 ceilingPoint_, ceilingNormal_;
    /// Where the held stack is drawn minus where the pointer carries it.
    engine::Vector3 lowered_;
};
