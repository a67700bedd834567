/// @file RenderWhileShown.h
/// Keeps a render-texture camera drawing only while the image that shows its
/// texture is on screen, so a hidden panel's picture costs nothing a frame.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Camera.h"

class RenderWhileShown : public engine::Component {
public:
    engine::Ref<engine::Camera> renderCamera;

    void OnEnable() override {
        if (renderCamera) renderCamera->SetEnabled(true);
    }
    void OnDisable() override {
        if (renderCamera) renderCamera->SetEnabled(false);
    }
};
