/// @file StandInUi.cpp
#include "platform/sdk/StandInUi.h"

#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace sdk::ui {

// Builds small pieces of UI from engine game objects and returns them, so that callers can attach
// more. A tree starts at OverlayCanvas, Panel and Caption hang children under a given parent, and
// TextButton joins a Panel and a Caption and puts a Button on the panel's object. Nothing is
// remembered between calls.
engine::GameObject* OverlayCanvas(std::string name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(std::move(name));
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = true;
    return root;
}

engine::GameObject* Panel(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                          engine::Vector2 size, engine::Color color) {
    engine::GameObject* panel = engine::GameObject::Create(std::move(name), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*panel);
    // Only a size of zero on both axes stretches, and the offset is then ignored; {0, 120} would
    // still be a fixed rectangle, of no width.
    if (size.x == 0 && size.y == 0) {
        rect.StretchToParent();
    } else {
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(offset);
    }
    panel->AddComponent<engine::Image>()->color = color;
    return panel;
}

void Caption(std::string name, engine::GameObject* parent, engine::Vector2 offset,
             engine::Vector2 size, std::string_view text, int fontSize, engine::Color color) {
    engine::GameObject* label = engine::GameObject::Create(std::move(name), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*label);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    auto* t = label->AddComponent<engine::Text>();
    t->text = std::string(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->richText = false;
    // The label takes no pointer hits, so a press on a button's caption goes to the panel image
    // beneath it.
    t->raycastTarget = false;
}

engine::Button* TextButton(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                           engine::Vector2 size, engine::Color color, std::string_view caption) {
    // The name is copied, not moved, because the next line still builds the label's name from it.
    engine::GameObject* object = Panel(name, parent, offset, size, color);
    Caption(name + "Text", object, {0, 0}, size, caption, 44);
    return object->AddComponent<engine::Button>();
}

}  // namespace sdk::ui
