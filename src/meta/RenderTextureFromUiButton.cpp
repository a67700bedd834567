/// @file RenderTextureFromUiButton.cpp
#include "meta/RenderTextureFromUiButton.h"

#include <cstdio>

#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"

// Casts a button's place on the canvas through another camera to a world point and moves an object
// there. ButtonClick gets the point from TryGetWorldPositionFromButton, logs it with
// FormatPosition and then sets the object's position.
std::string FormatPosition(engine::Vector3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

bool RenderTextureFromUiButton::TryGetWorldPositionFromButton(
    engine::Vector3& worldPosition) const {
    if (!renderCamera || !uiButton) return true;
    // The button's centre on the canvas, as a share of the picture's
    // rectangle, is the point of the camera's view it covers.
    const engine::Rect button = engine::CanvasFrameOf(*uiButton).rect();
    // The middle of the view is used when there is no picture or its rectangle has no area, which
    // also keeps the divisions below away from zero.
    engine::Vector2 viewport{0.5f, 0.5f};
    if (renderTextureImage) {
        const engine::Rect picture = engine::CanvasFrameOf(renderTextureImage->gameObject()).rect();
        if (picture.width > 0 && picture.height > 0)
            viewport = {(button.center().x - picture.xMin()) / picture.width,
                        (button.center().y - picture.yMin()) / picture.height};
    }
    // A button a quarter of the way across the picture has viewport.x 0.25, which on a camera 400
    // pixels wide is pixel 100.
    const engine::Vector2 pixels{viewport.x * static_cast<float>(renderCamera->pixelWidth()),
                                 viewport.y * static_cast<float>(renderCamera->pixelHeight())};
    const engine::Ray ray = renderCamera->ScreenPointToRay(pixels);
    worldPosition = ray.origin + ray.direction * dist;
    return true;
}

void RenderTextureFromUiButton::ButtonClick() {
    engine::Vector3 point;
    TryGetWorldPositionFromButton(point);
    engine::Log::Info(std::string(kLog) + FormatPosition(point));
    if (fruit) fruit->transform().SetPosition(point);
}
