/// @file Graphic.cpp
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

// Combines a widget's own fields with the canvas groups that apply to its object, to tell how
// opaque it ends up and whether it takes presses; alpha never affects presses.
RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

float Graphic::EffectiveAlpha() const {
    return mathf::Clamp01(color.a) * GroupAlpha(gameObject());
}

bool Graphic::TakesPresses() const {
    return raycastTarget && isActiveAndEnabled() && !gameObject().destroyPending() &&
           GroupsBlockRaycasts(gameObject());
}

}  // namespace engine
