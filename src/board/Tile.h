/// @file Tile.h
/// One coloured hexagon tile of a stack, and its jump and shrink animations.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/MeshRenderer.h"
#include "platform/engine/tween/Easing.h"

class TilesHolder;

class Tile : public engine::Component {
public:
    int colorId = 0;
    std::string transparentMaterial;
    std::string simpleMaterial;
    engine::Ease ease = engine::Ease::OutQuad;
    float duration = 0.5f;
    float power = 3;
    /// The tile's visual. It sits on a child centred on the tile's origin, so
    /// the half turn of a jump lands the tile exactly in its slot.
    engine::Ref<engine::MeshRenderer> meshRenderer;

    static constexpr float kShrinkSeconds = 0.25f;
    static constexpr float kShrinkAndReportSeconds = 0.35f;

    /// Jumps onto `tilesHolder`'s spawn point with a flip and raises that
    /// spawn point for the next tile.
    void GotoTarget(TilesHolder* tilesHolder);
    /// Shrinks to nothing after `delay` seconds, then destroys the tile.
    void PlayDestroyAnim(float delay);
    /// Shrinks to nothing and then calls `onAnimComplete`; the tile stays.
    void PlayDestroyAnimCoRoutine(std::function<void()> onAnimComplete);

    void SetMaterial(const std::string& material);
};
