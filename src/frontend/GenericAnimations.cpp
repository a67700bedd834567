/// @file GenericAnimations.cpp
#include "frontend/GenericAnimations.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/tween/TweenTransform.h"

// OnEnable tweens rect from zero to scale 1, whatever scale it had before; Start supplies rect
// when scene data left it empty.
void GenericAnimations::Start() {
    if (!rect) rect = &engine::RectTransform::Of(gameObject());
}

void GenericAnimations::OnEnable() {
    if (!rect) return;
    engine::Transform& t = rect->transform();
    t.SetLocalScale({0, 0, 0});
    engine::DOScale(t, 1, kPopSeconds).SetEase(engine::Ease::OutBack);
}
