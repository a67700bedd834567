/// @file Scroller_Controller.h
/// A paging carousel: the content moves one page per step, a dot per page
/// shows where the player is, a swipe turns the page, and the pages
/// advance on their own, jumping back to the first after the last.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/tween/Easing.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

/// Pages are numbered 1 to `Max_page`. The component takes the presses on
/// its own object (the viewport over the pages).
class Scroller_Controller : public engine::Component {
public:
    int Max_page = 0;
    int current_page = 1;
    engine::Vector3 target_Offset;
    /// How far the content moves for one page.
    engine::Vector3 page_offset;
    engine::Ref<engine::RectTransform> Inapp_content;
    float duration_Time = 0.5f;
    engine::Ease easeType = engine::Ease::OutQuad;
    /// Screen pixels a swipe must cover to turn the page; set from the
    /// screen's width when the carousel is shown.
    float drag_thrushhold = 0;
    std::vector<engine::Ref<engine::Image>> Dots_Image;
    std::string Open_Sprite;
    std::string Close_Sprite;
    /// Seconds between automatic page turns.
    float autoAdvanceSeconds = 2.f;

    /// A swipe must be wider than the screen's width over this.
    static constexpr int kDragThresholdDivisor = 15;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    void Next();
    void Previous();
    void UpdateDots();

private:
    void Move();
    /// The end of a swipe `screenDistance` pixels to the right (negative: left).
    void EndDrag(float screenDistance);
    engine::Sequence AutoAdvance();

    engine::Tween move_;
    engine::Vector2 pressScreen_;
    engine::Vector3 pressContent_;
    float pressCanvasX_ = 0;
};
