/// @file TilesHolderSpawner.cpp
#include "board/TilesHolderSpawner.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "board/BoardContext.h"
#include "board/TileController.h"
#include "board/TilesHolder.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/World.h"
#include "platform/engine/time/Time.h"

namespace {

/// Tells the level's tutorial that a new set is offered.
void ForgetOfferedSet() {
    if (const BoardContext* board = BoardContext::instance.get())
        BoardContext::Call(board->offerCleared);
}

/// "Name " + time scale + a number 0–99: only there to tell offered stacks
/// apart while debugging, but its draw is part of every seed's sequence.
std::string DebugName() {
    // The time scale as a stream prints it: six significant digits, %g style.
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.6g", static_cast<double>(engine::Time::timeScale()));
    return std::string("Name ") + scale + std::to_string(engine::Random::Range(0, 100));
}

}  // namespace

void TilesHolderSpawner::Start() {
    SpawnTileHolders();
    // The level reports its start (analytics and level progression).
    if (const BoardContext* board = BoardContext::instance.get())
        BoardContext::Call(board->levelStarted);
    if (TouchDisable) AddTileControllersLater();
}

void TilesHolderSpawner::SpawnTileHolders() {
    const BoardContext* board = BoardContext::instance.get();
    const bool inTutorial = BoardContext::InTutorial();
    ForgetOfferedSet();
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        const engine::Ref<engine::GameObject>& point = spawnPoints[i];
        const engine::Vector3 at = point ? point->transform().position() : transform().position();
        engine::GameObject* copy = engine::Instantiate(tilesHolderPrefab, at, engine::Quaternion{},
                                                       tilesHolderParent.get());
        copy->SetName(DebugName());
        TilesHolder* stack = copy->GetComponent<TilesHolder>();
        ++spawTilesHolCount;
        offered_.emplace_back(stack);
        if (!stack) continue;
        if (!inTutorial) {
            stack->SetTileHolder(true);
        } else {
            const int step = static_cast<int>(i) + (board ? board->TutorialStep() : 0);
            if (board && step < board->TutorialStepCount())
                stack->SetTutorialTileHolder(step);
            else
                copy->SetActive(false);  // still counted: the tutorial offers no further set
        }
        if (board && board->stackOffered) board->stackOffered(*stack);
    }
    if (SoundController::instance) SoundController::instance->NewTile2();
    if (!TouchDisable) AddTileControllers();
}

void TilesHolderSpawner::AddTileControllers() {
    for (const engine::Ref<TilesHolder>& stack : offered_) {
        if (!stack || stack->enabled() || !stack->gameObject().activeInHierarchy()) continue;
        if (!stack->gameObject().GetComponent<TileController>())
            stack->gameObject().AddComponent<TileController>();
    }
}

void TilesHolderSpawner::AddTileControllersLater() {
    // A set replaced before its second is up (a reset) must not hand the
    // new set its controllers early.
    CancelInvoke(addControllers_);
    addControllers_ =
        Invoke([this] { AddTileControllers(); }, kTileControllerDelay, engine::TimeMode::Game);
}

void TilesHolderSpawner::DecreaseTileHolderCount() {
    --spawTilesHolCount;
    if (spawTilesHolCount != 0) return;
    SpawnTileHolders();
    if (TouchDisable) AddTileControllersLater();
}

bool TilesHolderSpawner::TakeFromOffer(const TilesHolder& stack) {
    const auto found = std::find_if(offered_.begin(), offered_.end(),
                                    [&](const auto& s) { return s.get() == &stack; });
    if (found == offered_.end()) return false;
    offered_.erase(found);
    DecreaseTileHolderCount();
    return true;
}

void TilesHolderSpawner::ResetTileHolders() {
    ForgetOfferedSet();
    // Only what is still on offer goes: a stack dropped a moment ago keeps
    // its drag component for a little while but is already on the board.
    // The last decrease offers the new set, which must not be thrown away.
    const std::vector<engine::Ref<TilesHolder>> leaving = std::exchange(offered_, {});
    for (const engine::Ref<TilesHolder>& stack : leaving) {
        if (stack) engine::Destroy(&stack->gameObject());
        DecreaseTileHolderCount();
    }
}
