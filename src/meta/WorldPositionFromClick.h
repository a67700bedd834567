/// @file WorldPositionFromClick.h
/// Places an object of the world where a camera sees a screen button.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/Button.h"

class WorldPositionFromClick : public engine::Component {
public:
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::GameObject> _transform;
    engine::Ref<engine::GameObject> fillButton;
    engine::Ref<engine::Button> targetButton;

    void SetStartPos();
};
