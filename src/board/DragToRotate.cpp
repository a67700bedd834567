/// @file DragToRotate.cpp
#include "board/DragToRotate.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"

// Turns the object by the pointer's sideways movement: a press decides whether a drag begins, each
// held frame applies the movement since the last one, and release ends it.
void DragToRotate::Update() {
    engine::Input& input = engine::Input::Current();
    const float x = input.pointerPosition().x;
    if (input.GetPointerDown()) {
        engine::GameObject* pressed = input.pressedObject();
        // The widget test last: a press on an offered stack never turns the
        // board, whatever is drawn over it.
        dragging_ =
            (!pressed || pressed->transform().IsChildOf(transform())) && !input.IsPointerOverUI();
        lastX_ = x;
    }
    if (dragging_ && input.GetPointer()) {
        const float dx = x - lastX_;
        lastX_ = x;
        if (dx != 0) {
            // With the default 270, moving right by a quarter of the screen width gives -67.5
            // degrees.
            const float degrees =
                -dx / static_cast<float>(engine::Screen::width()) * degreesPerScreenWidth;
            transform().SetLocalRotation(engine::Quaternion::Euler({0, degrees, 0}) *
                                         transform().localRotation());
        }
    }
    // Testing for no held pointer as well ends the drag even when no release was seen.
    if (input.GetPointerUp() || !input.GetPointer()) dragging_ = false;
}
