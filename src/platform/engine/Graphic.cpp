/// @file Graphic.cpp
#include "platform/engine/Graphic.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

float Graphic::EffectiveAlpha() const {
    // Clamping comes before the group factor, so a colour alpha of 1.5 with a group factor of 0.5
    // gives 0.5, not 0.75.
    return mathf::Clamp01(color.a) * GroupAlpha(gameObject());
}

bool Graphic::TakesPresses() const {
    // The groups are asked last, only once the graphic's own checks pass.
    return raycastTarget && isActiveAndEnabled() && !gameObject().destroyPending() &&
           GroupsBlockRaycasts(gameObject());
}

}  // namespace engine
