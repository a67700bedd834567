/// @file Scroller_Controller.cpp
#include "frontend/Scroller_Controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/tween/TweenTransform.h"

namespace {

/// A step shorter than this would turn pages every frame or never wait.
constexpr float kOneFrame = 1.f / 60.f;

}  // namespace

void Scroller_Controller::OnEnable() {
    current_page = 1;
    target_Offset = {};
    if (Inapp_content) {
        // A tween left on the content would go on moving it after the reset to the first page.
        engine::DOKill(Inapp_content->transform());
        Inapp_content->transform().SetLocalPosition({});
        target_Offset = Inapp_content->transform().localPosition();
    }
    // On a screen 1080 pixels wide this is 1080 / 15 = 72 pixels.
    drag_thrushhold = static_cast<float>(engine::Screen::width() / kDragThresholdDivisor);
    UpdateDots();
    StartSequence(AutoAdvance());
}

void Scroller_Controller::OnDisable() {
    move_.Kill();
}

void Scroller_Controller::UpdateDots() {
    // Dots count from 0 and pages from 1, so dot 0 is the open one on page 1.
    for (size_t k = 0; k < Dots_Image.size(); ++k)
        if (engine::Image* dot = Dots_Image[k].get())
            dot->sprite = static_cast<int>(k) + 1 == current_page ? Open_Sprite : Close_Sprite;
}

void Scroller_Controller::Next() {
    if (current_page >= Max_page) return;
    ++current_page;
    // Steps from the last target, not from where the content is now, so a turn made in mid-slide
    // still lands on a whole page.
    target_Offset = target_Offset + page_offset;
    Move();
}

void Scroller_Controller::Previous() {
    if (current_page <= 1) return;
    --current_page;
    target_Offset = target_Offset - page_offset;
    Move();
}

void Scroller_Controller::Move() {
    if (Inapp_content) {
        move_.Kill();
        move_ = engine::DOLocalMove(Inapp_content->transform(), target_Offset, duration_Time)
                    .SetEase(easeType);
    }
    UpdateDots();
}

// Runs until it is stopped from outside. With Max_page 3 the pages go 1, 2, 3 and back to 1, the
// last step as a jump without a slide.
engine::Sequence Scroller_Controller::AutoAdvance() {
    for (;;) {
        co_await engine::WaitRealtime(std::max(autoAdvanceSeconds, kOneFrame));
        if (current_page < Max_page) {
            Next();
            continue;
        }
        current_page = 1;
        target_Offset = {};
        // The slide must end before the jump, or it would pull the content back towards its old
        // target.
        move_.Kill();
        if (Inapp_content) Inapp_content->transform().SetLocalPosition({});
        UpdateDots();
    }
}

void Scroller_Controller::OnPointerDown(const engine::PointerEventData& e) {
    pressScreen_ = e.screenPosition;
    pressCanvasX_ = e.canvasPosition.x;
    // Stops the slide first, so that the position read next stays the fixed base of the drag.
    // target_Offset is untouched and remains the place to settle.
    move_.Kill();
    if (Inapp_content) pressContent_ = Inapp_content->transform().localPosition();
}

void Scroller_Controller::OnPointerDrag(const engine::PointerEventData& e) {
    // The pages follow the finger sideways until it lets go.
    if (!Inapp_content) return;
    engine::Vector3 at = pressContent_;
    // Measured from the press each time, so errors do not add up over a drag. Canvas units move
    // the content; screen pixels decide the page turn.
    at.x += e.canvasPosition.x - pressCanvasX_;
    Inapp_content->transform().SetLocalPosition(at);
}

void Scroller_Controller::OnPointerUp(const engine::PointerEventData& e) {
    EndDrag(e.screenPosition.x - pressScreen_.x);
}

void Scroller_Controller::EndDrag(float screenDistance) {
    // Next and Previous slide the content themselves when they turn a page; an unchanged page
    // means neither did.
    const int before = current_page;
    // With a threshold of 72, a swipe of 72 settles back, 73 goes to the previous page and -73 to
    // the next.
    if (std::abs(screenDistance) > drag_thrushhold) {
        if (screenDistance > 0)
            Previous();
        else
            Next();
    }
    // A short swipe, or one past the first or last page, settles back.
    if (current_page == before) Move();
}
