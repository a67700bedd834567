/// @file StandInUi.h
/// The few widgets the stand-ins draw over the game (the consent form, test
/// ads): a canvas that survives loads, a plain rectangle, a label, a button.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Button.h"

namespace sdk::ui {

/// A root object with an overriding canvas at `sortingOrder`, kept across loads.
engine::GameObject* OverlayCanvas(std::string name, int sortingOrder);
/// A rectangle of `size` centred `offset` from its parent's centre; a zero
/// size stretches it over the parent. The image blocks pointers below it.
engine::GameObject* Panel(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                          engine::Vector2 size, engine::Color color);
void Caption(std::string name, engine::GameObject* parent, engine::Vector2 offset,
             engine::Vector2 size, std::string_view text, int fontSize,
             engine::Color color = engine::Color::white());
engine::Button* TextButton(std::string name, engine::GameObject* parent, engine::Vector2 offset,
                           engine::Vector2 size, engine::Color color, std::string_view caption);

}  // namespace sdk::ui
