/// @file RenderTextureFromUiButton.h
/// Puts the fruit's launch point in the island world right behind the fill
/// button: the island is drawn into a picture on the screen, so the button's
/// place in that picture is cast through the island camera.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Camera.h"
#include "platform/engine/ui/RawImage.h"

class RenderTextureFromUiButton : public engine::Component {
public:
    engine::Ref<engine::Camera> renderCamera;
    /// The picture the camera draws into (where the button's place is read).
    engine::Ref<engine::RawImage> renderTextureImage;
    engine::Ref<engine::GameObject> uiButton;
    engine::Ref<engine::GameObject> fruit;
    float dist = 7;

    static constexpr std::string_view kLog = "World Position: ";

    void ButtonClick();
    bool TryGetWorldPositionFromButton(engine::Vector3& worldPosition) const;
};

/// "(x.xx, y.yy, z.zz)", as positions are written in the log.
std::string FormatPosition(engine::Vector3 p);
