/// @file Canvas.h
/// The root of a UI tree: a fixed 1080 x 1920 portrait surface drawn over the
/// world, and how its units map onto screen pixels.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

/// The reference resolution every screen is laid out in, in canvas units.
inline constexpr Vector2 kCanvasReferenceSize{1080, 1920};

/// Canvas units to screen pixels. The whole 1080 x 1920 canvas is scaled
/// uniformly by the largest factor that still fits the screen (so nothing is
/// ever cut off) and centred; on a screen of another aspect the spare pixels
/// form bars left and right (wider screens) or above and below (taller ones).
/// Both spaces have their origin at the bottom left, y up.
struct CanvasMapping {
    float scale = 1;  ///< screen pixels per canvas unit
    Vector2 offset;   ///< screen position of canvas point (0, 0)

    static CanvasMapping ForScreen(Vector2 screenPixels);
    /// The mapping for the current Screen size.
    static CanvasMapping Current();

    Vector2 CanvasToScreen(Vector2 canvas) const { return offset + canvas * scale; }
    Vector2 ScreenToCanvas(Vector2 screen) const { return (screen - offset) / scale; }
};

/// Put one on the root object of each UI tree. A canvas with no Canvas above
/// it is a root canvas: its rectangle is the whole reference surface
/// (0, 0)-(1080, 1920), whatever its RectTransform says, and its Transform is
/// pinned to the surface centre at scale 1 so that the world position of any
/// widget below it reads as canvas units.
///
/// Draw order: root canvases by sortingOrder (ties in hierarchy order), then
/// each canvas's widgets in hierarchy order, parents before children and
/// later siblings on top. A nested canvas with overrideSorting draws as a
/// layer of its own at its sortingOrder (the drop-down list uses this); other
/// nested canvases are ordinary parts of their parent.
class Canvas final : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    void Awake() override;

    /// True when no Canvas sits above this one.
    bool isRootCanvas() const;
    /// The root canvas of this canvas's tree (itself when it is one).
    Canvas* rootCanvas();
};

}  // namespace engine
