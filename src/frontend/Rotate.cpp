/// @file Rotate.cpp
#include "frontend/Rotate.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/time/Time.h"

// Start seeds the angle, and Update advances its y by elapsed time and writes it back.
void Rotate::Start() {
    angle = transform().localEulerAngles();
}

void Rotate::Update() {
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    transform().SetLocalEulerAngles(angle);
}
