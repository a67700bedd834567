/// @file Treasure_Handler.h
/// Holds the treasure box's selector objects for the scene that shows them.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

class Treasure_Handler : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> selectors;
};
