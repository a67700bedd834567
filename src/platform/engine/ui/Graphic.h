/// @file Graphic.h
/// Base of everything drawn on a canvas (images, texts): colour, alpha and
/// whether it takes presses.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

class RectTransform;

/// A drawn widget. Its rectangle is its object's RectTransform (an object
/// without one fills its parent). Alpha is color.a.
class Graphic : public Component {
public:
    Color color = Color::white();
    /// Takes presses over its rectangle (and so hides what lies below). An
    /// invisible graphic (alpha 0) still takes them, as on other engines: use
    /// raycastTarget or a canvas group to let presses through.
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    /// The object's RectTransform (added when missing).
    RectTransform& rectTransform() const;

    /// color.a (clamped to 0..1) times the canvas groups above.
    float EffectiveAlpha() const;
    /// Enabled, on an active object, raycastTarget set and no canvas group
    /// above lets presses through. Says nothing about what is drawn on top.
    bool TakesPresses() const;
};

}  // namespace engine
