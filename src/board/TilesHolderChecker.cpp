/// @file TilesHolderChecker.cpp
#include "board/TilesHolderChecker.h"

#include <algorithm>

#include "board/BoardContext.h"
#include "board/BoardTags.h"
#include "board/TilesHolderComparer.h"
#include "board/TilesHolderSpawner.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

using engine::Ref;

namespace {

// Null covers both a collider that is gone and one whose object carries no stack, so callers need
// a single test.
TilesHolder* StackOf(const Ref<engine::Collider>& collider) {
    return collider ? collider->gameObject().GetComponent<TilesHolder>() : nullptr;
}

}  // namespace

// Clearing the flag first merges requests made before the same frame into one pass, and leaves a
// request made while the pass starts for the next frame.
void TilesHolderChecker::Update() {
    if (!runCheckAllTilesHol) return;
    runCheckAllTilesHol = false;
    CheckAllTilesHolder();
}

bool TilesHolderChecker::TouchDisable() {
    const BoardContext* board = BoardContext::instance.get();
    return board && board->offer && board->offer->TouchDisable;
}

void TilesHolderChecker::EnableTileControl() {
    if (const BoardContext* board = BoardContext::instance.get())
        board->SetTileControlEnabled(true);
}

// Each call raises due_ until its own callback runs, so Settled() stays false through the delay.
// Real time keeps the delay independent of the time scale.
void TilesHolderChecker::RequestCheckAllAfter(double realSeconds) {
    ++due_;
    Invoke(
        [this] {
            --due_;
            runCheckAllTilesHol = true;
        },
        realSeconds, engine::TimeMode::Realtime);
}

// Single check ----------------------------------------------------------------

void TilesHolderChecker::CheckOneTilesHolder(Ref<TilesHolder> _tilesHolder) {
    if (passRunning() && !BoardContext::InTutorial()) return;
    // Counted before the sequence's first wait, so the board doesn't read as settled during the
    // 0.2 s before the check looks around.
    ++due_;
    StartSequence(SingleCheck(std::move(_tilesHolder)));
}

// Waits, then takes the first neighbour in query order that is free and shares the dropped stack's
// top colour. At most one throw happens per check; further matches are left to the full pass
// requested afterwards.
engine::Sequence TilesHolderChecker::SingleCheck(Ref<TilesHolder> dropped) {
    co_await engine::Wait(kSingleCheckDelay);
    bool threw = false;
    if (dropped) {
        // Read in place, as in the full pass: the loop ends at its one wait.
        for (const auto& collider : dropped->colliders) {
            TilesHolder* other = StackOf(collider);
            TilesHolder* self = dropped.get();
            if (!other || !self || other->GetListSize() == 0 || other->IsBusy()) continue;
            // A stack being cleared must not take tiles: they would vanish with it.
            if (self->isGettingTiles || self->isMerging) continue;
            if (other->TopColor() != self->TopColor()) continue;
            ++matchedTilesCount;
            threw = true;
            Ref<TilesHolder> neighbour(other);
            // Either side may give here, depending on which of the two stacks is single-coloured;
            // in a full pass the visited stack always receives.
            if (stackrules::SingleCheckGiver(self->IsSingleColored(), other->IsSingleColored()) ==
                stackrules::Giver::Dropped)
                co_await self->ThrowTilesCo(neighbour);
            else
                co_await neighbour->ThrowTilesCo(dropped);
            break;
        }
    }
    engine::Log::Info(std::string(kCheckFinishedLog));
    if (threw) {
        matchedTilesCount = 0;
        Invoke(
            [this] {
                // due_ drops in the same callback that raises the request, leaving no gap in which
                // Settled() could read true.
                --due_;
                runCheckAllTilesHol = true;
                if (BoardContext::InTutorial())
                    BoardContext::Call(BoardContext::instance->nextTutorialStep);
            },
            kPassAfterThrowDelay, engine::TimeMode::Realtime);
    } else {
        --due_;
        if (TouchDisable()) EnableTileControl();
        if (BoardContext::InTutorial())
            BoardContext::Call(BoardContext::instance->nextTutorialStep);
        CheckEmptyGround();
    }
}

// Full pass -------------------------------------------------------------------

void TilesHolderChecker::CheckAllTilesHolder() {
    if (passRunning()) return;
    // Ids start at 1 because 0 in activePass_ means no pass. The id is set before the sequence
    // starts, since the body may run up to its first wait inside StartSequence.
    const std::uint64_t pass = ++passCounter_;
    activePass_ = pass;
    const engine::SequenceHandle handle = StartSequence(FullPass(pass));
    // A pass may give its handle back before its first wait; keep the handle
    // only while this pass still holds it.
    if (activePass_ == pass) checkAll = handle;
    if (!handle) ReleasePass(pass);
}

void TilesHolderChecker::ReleasePass(std::uint64_t pass) {
    // An old pass must not release a newer one: if pass 3 let go early and pass 4 has begun, the
    // closing ReleasePass(3) finds 4 and does nothing.
    if (activePass_ != pass) return;
    activePass_ = 0;
    checkAll = {};
}

engine::Sequence TilesHolderChecker::FullPass(std::uint64_t pass) {
    tilesHolders.clear();
    for (TilesHolder* stack : engine::Engine::Current().world().FindObjectsOfType<TilesHolder>())
        if (stack->enabled()) tilesHolders.emplace_back(stack);
    stackrules::PassOrder(tilesHolders, TilesHolderComparer{});
    // The walk spans several waits, so it uses its own copy, which changes to the member list
    // can't disturb. The order is fixed here too: throws that alter stack sizes don't re-sort it.
    const std::vector<Ref<TilesHolder>> snapshot = tilesHolders;

    int throws = 0;
    for (const Ref<TilesHolder>& visited : snapshot) {
        // A stack can vanish or be emptied by an earlier throw of this same pass, so each entry is
        // tested again when reached.
        if (!visited || visited->GetListSize() == 0) {
            co_await engine::NextFrame();
            continue;
        }
        // No tile may go to a stack that is giving, receiving or clearing.
        if (visited->IsBusy()) continue;
        // Read in place: nothing below changes the list before the one wait,
        // and the loop ends at that wait.
        for (const auto& collider : visited->colliders) {
            TilesHolder* donor = StackOf(collider);
            if (!donor || !visited || donor->GetListSize() == 0 || donor->IsBusy()) continue;
            if (donor->TopColor() != visited->TopColor()) continue;
            ++matchedTilesCount;
            ++throws;
            co_await Ref<TilesHolder>(donor)->ThrowTilesCo(visited);
            break;
        }
    }

    engine::Log::Info(std::string(kPassFinishedLog));
    if (throws > 0) {
        matchedTilesCount = 0;
        // Release comes before the request: Update clears the flag even when CheckAllTilesHolder
        // refuses, so a request served while this pass still held its id would be lost.
        ReleasePass(pass);
        runCheckAllTilesHol = true;
    } else {
        const auto stacks = engine::Engine::Current().world().FindObjectsOfType<TilesHolder>();
        // Clearing is tested only after a pass without throws, once no more tiles can join a run.
        for (TilesHolder* stack : stacks) {
            stack->CheckLimitReached();
            if (stack->isTilesMatched) {
                stack->isTilesMatched = false;
                tilesMatched = true;
            }
        }
        if (tilesMatched) {
            ReleasePass(pass);
            // With the pass released, due_ alone keeps Settled() false during the pause.
            ++due_;
            co_await engine::Wait(speed);
            --due_;
            tilesMatched = false;
            runCheckAllTilesHol = true;
        } else if (TouchDisable() && !stacks.empty()) {
            EnableTileControl();
        }
    }
    tilesHolders.clear();
    CheckEmptyGround();
    co_await engine::NextFrame();
    // Matters only when nothing was thrown or matched: that pass keeps its id one more frame. The
    // other branches have already released theirs.
    ReleasePass(pass);
}

// Out of space ----------------------------------------------------------------

void TilesHolderChecker::CheckEmptyGround() {
    const bool tutorial = BoardContext::InTutorial();
    engine::Log::Info(std::string("Is Tutorial = ") + (tutorial ? "True" : "False"));
    // One object still carrying the tag is enough to go on. Level 0 and the tutorial never report
    // lack of space.
    if (engine::Engine::Current().world().FindWithTag(kGroundTileTag)) return;
    if (tutorial) return;
    const BoardContext* board = BoardContext::instance.get();
    if (board && board->levelNo != 0) BoardContext::Call(board->outOfSpace);
}
