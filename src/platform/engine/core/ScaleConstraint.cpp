/// @file ScaleConstraint.cpp
#include "platform/engine/core/ScaleConstraint.h"

#include "platform/engine/core/Transform.h"

namespace engine {

// Writes the scale only when it differs, so a frame without a change does not mark the transform's
// subtree stale.
void ScaleConstraint::LateUpdate() {
    if (!source) return;
    const Vector3 scale = source->transform().localScale();
    if (transform().localScale() != scale) transform().SetLocalScale(scale);
}

}  // namespace engine
