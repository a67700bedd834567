/// @file Tween.cpp
#include "platform/engine/Tween.h"

namespace engine {
void TweenManager::Update(double, double) {}
void TweenManager::Clear() {}
}  // namespace engine
