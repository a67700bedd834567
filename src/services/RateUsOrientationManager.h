/// @file RateUsOrientationManager.h
/// Shows the rating dialog's layout that fits the way the device is held.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class RateUsOrientationManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> LandscapeDialog;
    engine::Ref<engine::GameObject> PortraitDialog;

    void OnEnable() override;
};
