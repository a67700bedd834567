/// @file UiBuild.h
/// Small builders for scene UI: a widget rectangle, a panel image, a label,
/// a button with a caption. Positions are canvas units (1080 × 1920, origin
/// bottom left) of the widget's centre within its parent.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace scenes {

/// A rectangle of `size` centred `offset` from its parent's centre.
engine::GameObject* Widget(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                           engine::Vector2 size);
/// A widget stretched over its whole parent.
engine::GameObject* FullScreen(std::string name, engine::GameObject* parent);
engine::Image* AddImage(engine::GameObject& object, engine::Color color,
                        std::string_view sprite = {});
engine::Text* Label(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                    engine::Vector2 size, std::string text, int fontSize,
                    engine::Color color = engine::Color::white(), bool bold = false);
/// A button: a plain background in `color`, an icon drawn by `sprite` when
/// given, and a centred caption when `caption` is not empty.
engine::Button* MakeButton(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                           engine::Vector2 size, engine::Color color, std::string_view sprite,
                           std::string caption = {}, int fontSize = 44);

/// Binds a button to an operation of a component that may be gone by the
/// time the button is pressed.
template <class T, class Op>
void BindClick(engine::Button* button, T& target, Op op) {
    if (!button) return;
    button->onClick.AddListener([owner = engine::Ref<T>(&target), op] {
        if (owner) (owner.get()->*op)();
    });
}

}  // namespace scenes
