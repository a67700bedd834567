/// @file Rotate.h
/// A constant spin about the object's y axis, 100° a second of game time.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

class Rotate : public engine::Component {
public:
    /// The Euler angles the spin adds to; taken from the object when the scene starts.
    engine::Vector3 angle;

    static constexpr float kDegreesPerSecond = 100.f;

    void Start() override;
    void Update() override;
};
