/// @file Tile.cpp
#include "board/Tile.h"

#include "board/TilesHolder.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/tween/Tween.h"

// Animates one tile and plays the matching sounds, leaving the stack's tile list to the caller. A
// jump takes its landing place from the receiving holder's spawn point and moves that point on;
// the two shrinks differ in whether the tile destroys itself or reports back.
void Tile::GotoTarget(TilesHolder* tilesHolder) {
    if (!tilesHolder || !tilesHolder->spawnPoint) return;
    engine::DOLocalJump(transform(), tilesHolder->spawnPoint->transform().localPosition(), power, 1,
                        duration)
        .SetEase(ease);
    engine::DOLocalRotate(transform(), {180, 0, 0}, duration);
    // Must follow the jump, which has already read the spawn point; raised earlier, the tile would
    // land one slot too high.
    tilesHolder->IncreaseYSpawnPointYPos();
    if (SoundController::instance) SoundController::instance->ClickSound();
}

void Tile::PlayDestroyAnim(float delay) {
    if (SoundController::instance) SoundController::instance->TileDestroySound();
    // The tween may finish after the tile is gone, so the callback tests this reference first.
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::DOScale(transform(), 0.f, kShrinkSeconds).SetDelay(delay).OnComplete([self] {
        if (self) engine::Destroy(self.get());
    });
}

void Tile::PlayDestroyAnimCoRoutine(std::function<void()> onAnimComplete) {
    if (SoundController::instance) SoundController::instance->TileDestroySound();
    auto tween = engine::DOScale(transform(), 0.f, kShrinkAndReportSeconds);
    if (onAnimComplete) tween.OnComplete(std::move(onAnimComplete));
}

void Tile::SetMaterial(const std::string& material) {
    if (meshRenderer) meshRenderer->material = material;
}
