/// @file DragToRotate.h
/// Turns its object about the vertical axis while the player drags across
/// the board (a press on the board, its cells or its stacks, or on empty
/// world space; never on the UI or on an offered stack).
#pragma once

#include "platform/engine/core/Component.h"

class DragToRotate : public engine::Component {
public:
    /// Degrees turned by a drag across the whole screen width.
    float degreesPerScreenWidth = 270;

    void Update() override;
    void OnDisable() override { dragging_ = false; }

private:
    bool dragging_ = false;
    float lastX_ = 0;
};
