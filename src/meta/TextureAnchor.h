/// @file TextureAnchor.h
/// Keeps a widget over a point of a world that a camera draws into a picture
/// on the canvas (the island's percentage marker over its object): each frame
/// the widget goes where the picture shows its target, and hides while the
/// target is inactive.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RawImage.h"

/// Put it on a widget that is a child of the picture, next to a CanvasGroup.
class TextureAnchor : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Camera> renderCamera;
    engine::Ref<engine::RawImage> picture;

    void LateUpdate() override;
};
