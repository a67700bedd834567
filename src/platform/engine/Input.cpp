/// @file Input.cpp
#include "platform/engine/Input.h"

namespace engine {
void Input::ProcessFrame() { (void)engine_; }
}  // namespace engine
