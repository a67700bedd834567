/// @file Canvas.cpp
#include "platform/engine/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Screen.h"

namespace engine {

// Fits the reference surface to the screen and places root canvases at its centre. The smaller
// axis ratio becomes the scale and half the leftover pixels the offset: 1080 x 2400 gives min(1,
// 1.25) = 1 and (0, 240). Awake leaves a canvas alone when the parent walk finds another above it.
CanvasMapping CanvasMapping::ForScreen(Vector2 screenPixels) {
    CanvasMapping m;
    m.scale =
        std::min(screenPixels.x / kCanvasReferenceSize.x, screenPixels.y / kCanvasReferenceSize.y);
    // Written as a negation so that NaN falls back to 1 too.
    if (!(m.scale > 0)) m.scale = 1;  // a zero-sized window must not divide by zero
    m.offset = (screenPixels - kCanvasReferenceSize * m.scale) * 0.5f;
    return m;
}

CanvasMapping CanvasMapping::Current() {
    return ForScreen({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

void Canvas::Awake() {
    if (!isRootCanvas()) return;
    Transform& t = transform();
    t.SetPosition({kCanvasReferenceSize.x * 0.5f, kCanvasReferenceSize.y * 0.5f, 0});
    t.SetRotation(Quaternion::identity());
    t.SetLocalScale(Vector3::one());
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    // Keeps walking after a hit, so the topmost canvas wins.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) top = c;
    return top;
}

}  // namespace engine
