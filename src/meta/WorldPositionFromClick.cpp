/// @file WorldPositionFromClick.cpp
#include "meta/WorldPositionFromClick.h"

#include "platform/engine/ui/UiQueries.h"

// Moves an object to the world point under a button's screen centre, or leaves it alone when a
// reference or that centre is missing.
void WorldPositionFromClick::SetStartPos() {
    if (!Cam || !_transform || !fillButton) return;
    engine::Vector2 screen;
    if (!engine::ui::WidgetScreenCenter(*fillButton, screen)) return;
    _transform->transform().SetPosition(Cam->ScreenToWorldPoint({screen.x, screen.y, 0}));
}
