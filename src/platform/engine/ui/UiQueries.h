/// @file UiQueries.h
/// Looking at the UI as a whole: what is drawn in which order, what lies
/// under a screen point, and finding or clicking widgets by name.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class GameObject;
class Graphic;
class ScrollRect;

namespace ui {

/// One graphic as the renderer draws it.
struct DrawItem {
    Graphic* graphic = nullptr;
    Rect rect;  ///< canvas units
    /// The graphic's colour times its widget's state tint, with the
    /// effective alpha (own alpha x canvas groups x tint).
    Color color;
    float rotation = 0;  ///< degrees counter-clockwise about the rect's pivot
    Vector2 pivot{0.5f, 0.5f};
    bool clipped = false;
    Rect clip;  ///< canvas units; only when clipped
};

/// Every drawn graphic of every enabled canvas, bottom first: canvases by
/// sortingOrder (ties in hierarchy order), then hierarchy order within each
/// (see Canvas). Disabled graphics and inactive objects are left out;
/// transparent ones are not (they may still take presses).
std::vector<DrawItem> DrawList();

/// The topmost graphic at a screen point that takes presses (see
/// Graphic::TakesPresses), or null.
Graphic* RaycastGraphic(Vector2 screen);
/// True when a press at the screen point would land on the UI.
bool IsOverUI(Vector2 screen);
/// The object whose components receive a press that hit `graphic`: the
/// nearest enabled Selectable at or above it, else the graphic's own object.
GameObject* PressTargetFor(const Graphic& graphic);
/// The enabled scroll area a press on `graphic` may drag, or null.
ScrollRect* ScrollAreaFor(const Graphic& graphic);

/// The first active UI object (one on a canvas), in creation order, named
/// `name`; "Parent/Child" asks for a Child directly under a Parent. Null when
/// none.
GameObject* FindWidget(std::string_view name);

/// How a scripted click went.
enum class UiActionResult {
    Done,             ///< clicked (ClickButton) or tap queued (TapWidget)
    NotFound,         ///< no active widget of that name
    NoButton,         ///< the widget has no Button
    NotInteractable,  ///< the button would not react to a tap now
    OffScreen,        ///< no visible part of the widget to tap
};
const char* ToString(UiActionResult result);

/// Clicks the named button directly (its listeners run now), as the bot and
/// tests do when they only care about the button's effect. Failures are
/// logged.
UiActionResult ClickButton(std::string_view name);

/// Where a tap on the widget lands: the screen point at the centre of its
/// visible part. False when none of it is on the canvas or in its clip.
bool WidgetScreenCenter(const GameObject& widget, Vector2& screen);
/// Queues a press and release at the widget's centre through the running
/// engine's input; it is delivered on the next frame exactly as a player's
/// tap would be, so whatever lies on top takes it. Failures are logged.
UiActionResult TapWidget(std::string_view name);
UiActionResult TapWidget(const GameObject& widget);

}  // namespace ui
}  // namespace engine
