/// @file UiBuild.cpp
#include "scenes/UiBuild.h"

#include <algorithm>

#include "platform/engine/ui/RectTransform.h"

namespace scenes {

// Builds scene UI from engine objects, with the larger builders resting on the smaller ones: Label
// and MakeButton create their rectangle through Widget, and MakeButton adds its background and
// icon through AddImage and its caption through Label. Objects are attached to the given parent at
// creation, and the returned pointers let the caller go on setting fields. FindButton goes the
// other way and looks up a button in a tree already built.
engine::GameObject* Widget(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                           engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return object;
}

engine::GameObject* FullScreen(std::string name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
    engine::RectTransform::Of(*object).StretchToParent();
    return object;
}

engine::Image* AddImage(engine::GameObject& object, engine::Color color, std::string_view sprite) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    image->sprite = std::string(sprite);
    return image;
}

engine::Text* Label(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                    engine::Vector2 size, std::string text, int fontSize, engine::Color color,
                    bool bold) {
    engine::GameObject* object = Widget(std::move(name), parent, offset, size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Lets a press pass through the text to what lies under it, such as the button a caption
    // covers.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                           engine::Vector2 size, engine::Color color, std::string_view sprite,
                           std::string caption, int fontSize) {
    // The name is copied, not moved, because the icon and caption names are derived from it below.
    engine::GameObject* object = Widget(name, parent, offset, size);
    AddImage(*object, color);
    auto* button = object->AddComponent<engine::Button>();
    if (!sprite.empty()) {
        // Taken from the shorter side so the square icon fits inside: a 480 by 90 button gets an
        // icon of 63.
        const float side = std::min(size.x, size.y) * 0.7f;
        engine::GameObject* icon = Widget(name + "Icon", object, {0, 0}, {side, side});
        AddImage(*icon, engine::Color::white(), sprite)->raycastTarget = false;
    }
    if (!caption.empty())
        Label(name + "Text", object, {0, 0}, size, std::move(caption), fontSize,
              engine::Color::white(), true);
    return button;
}

// Gives null for a null root, a path that finds no object, or an object without a Button.
engine::Button* FindButton(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->FindChild(path) : nullptr;
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace scenes
