/// @file TextureAnchor.cpp
#include "meta/TextureAnchor.h"

#include "platform/engine/ui/RectTransform.h"

// Projects the target through the render camera after the frame's updates and moves this widget to
// the matching spot of the picture, hiding it through the group's alpha.
void TextureAnchor::LateUpdate() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    const bool visible = target && target->activeInHierarchy() && renderCamera && picture;
    if (group) group->alpha = visible ? 1.f : 0.f;
    if (!visible) return;
    const engine::Vector3 seen = renderCamera->WorldToScreenPoint(target->transform().position());
    // A depth of zero or less puts the target level with or behind the camera, where its projected
    // place means nothing.
    if (seen.z <= 0) {
        if (group) group->alpha = 0;
        return;
    }
    const engine::Vector2 size = engine::RectTransform::Of(picture->gameObject()).size();
    // Measured from the centre: pixel 300 of 400 gives 0.25, a quarter of the picture's width to
    // the right.
    const float u = seen.x / static_cast<float>(renderCamera->pixelWidth()) - 0.5f;
    const float v = seen.y / static_cast<float>(renderCamera->pixelHeight()) - 0.5f;
    transform().SetLocalPosition({u * size.x, v * size.y, 0});
}
