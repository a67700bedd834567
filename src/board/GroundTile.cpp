/// @file GroundTile.cpp
#include "board/GroundTile.h"

#include "analytics/ByteBrewController.h"
#include "board/BoardContext.h"
#include "economy/Preferences.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "services/Corvanta.h"

// Keeps a cell's tag and ad sign in step with its lock flag: locking and unlocking change the
// flag, store it and then run the same check as Start. The video button reaches the unlock only
// through a callback handed to the ad service.
void GroundTile::Start() {
    CheckLock();
}

void GroundTile::CheckLock() {
    gameObject().SetTag(locked() ? LockedTag : unLockedTag);
    UICheck();
}

void GroundTile::LockTile() {
    engine::Log::Info(std::string(kLockedLog));
    isLocked = 1;
    Preferences::Set(Preferences::kIsLocked, 1);
    CheckLock();
}

void GroundTile::UnlockTile() {
    engine::Log::Info(std::string(kUnlockLog));
    isLocked = 0;
    Preferences::Set(Preferences::kIsLocked, 0);
    CheckLock();
}

void GroundTile::UnlockTileButton() {
    Corvanta* services = Corvanta::Instance();
    // Without the services or an available video the press does nothing and the cell keeps its
    // state.
    if (!services || !services->isRewardedVideoAvailable(Corvanta::Placeholders::Reward)) return;
    // The cell may be gone when the callback runs, so it holds a reference that can be tested.
    engine::Ref<GroundTile> self(this);
    services->showRewardedVideoAds(
        Corvanta::Placeholders::Reward,
        [self] {
            if (self) self->UnlockTile();
        },
        nullptr);
    if (ByteBrewController::Instance)
        ByteBrewController::Instance->CurrentOpenedScreen = CurrentScreen::GamePlay;
}

void GroundTile::UICheck() {
    if (!adCanvas) return;
    const bool show = locked() && !BoardContext::InTutorial();
    // The sign's parts are built before it is activated, so it first shows complete.
    if (show) DressAdCanvas();
    adCanvas->SetActive(show);
}

void GroundTile::DressAdCanvas() {
    if (!dressAdCanvas) return;
    // Put together as the scene builds it: nothing on it wakes before it shows.
    engine::World& world = gameObject().world();
    world.BeginBatch();
    dressAdCanvas();
    world.EndBatch();
    // Emptying the function makes later calls return early, so the parts are added once.
    dressAdCanvas = nullptr;
}

void GroundTile::SetMaterial(std::string_view material) {
    if (meshRenderer) meshRenderer->material = std::string(material);
}
