/// @file ColourBlindSwitchUi.cpp
#include "scenes/ColourBlindSwitchUi.h"

#include <string>

#include "board/ColourBlindMode.h"
#include "frontend/ColourBlindSwitch.h"
#include "scenes/UiBuild.h"

namespace scenes {

using engine::Color;

// Nests the mark inside the box and puts the switch component on the button's own object, so the
// returned component, the button and its visuals share one object tree. A click goes to Toggle.
ColourBlindSwitch* BuildColourBlindSwitch(engine::GameObject* parent, engine::Vector2 offset) {
    engine::Button* button = MakeButton("ColourBlindButton", parent, offset, {620, 110},
                                        Color{0.16f, 0.22f, 0.36f, 1}, "");
    engine::GameObject& root = button->gameObject();
    engine::GameObject* box = Widget("ColourBlindButtonBox", &root, {-240, 0}, {76, 76});
    // The box and the mark ignore presses so that they do not get in the way of the button beneath
    // them.
    AddImage(*box, Color::white())->raycastTarget = false;
    engine::GameObject* mark = Widget("ColourBlindButtonOn", box, {0, 0}, {52, 52});
    AddImage(*mark, Color{0.20f, 0.62f, 0.30f, 1})->raycastTarget = false;
    Label("ColourBlindButtonCaption", &root, {50, 0}, {480, 80},
          std::string(ColourBlindMode::kCaption), 40, Color::white());
    auto* toggle = root.AddComponent<ColourBlindSwitch>();
    toggle->onMarker = mark;
    BindClick(button, *toggle, &ColourBlindSwitch::Toggle);
    // Runs once the marker is assigned, so the switch has it for its first display.
    toggle->Show();
    return toggle;
}

}  // namespace scenes
