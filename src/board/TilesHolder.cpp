/// @file TilesHolder.cpp
#include "board/TilesHolder.h"

#include <algorithm>

#include "board/BoardContext.h"
#include "board/BoardTags.h"
#include "board/GroundTile.h"
#include "board/MovingTileAnimation.h"
#include "board/TilesHolderChecker.h"
#include "frontend/SoundController.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Physics.h"

using engine::Ref;

namespace {

// Null both when there is no cell and when the object carries no GroundTile, so callers need a
// single test.
GroundTile* CellOf(const Ref<engine::GameObject>& cell) {
    return cell ? cell->GetComponent<GroundTile>() : nullptr;
}

// Reopens a cell for drops: TileController highlights only cells that carry kGroundTileTag, and
// Drop removes that tag. During the tutorial the tag is left as it is, so a cell used there stays
// closed, though its material is still reset.
void FreeCell(const Ref<engine::GameObject>& cell) {
    const BoardContext* board = BoardContext::instance.get();
    if (!cell) return;
    if (!BoardContext::InTutorial()) cell->SetTag(std::string(kGroundTileTag));
    if (GroundTile* ground = CellOf(cell); ground && board) ground->SetMaterial(board->groundMat);
}

}  // namespace

// Keeps `colliders` equal to the overlapping neighbours that hold another stack which is not busy.
void TilesHolder::Update() {
    // Asked by every stack every frame, so it reuses what it can: the query
    // is worked out again only when a collider it found, or one that could
    // now be found, has changed (a drop, a swipe, a hammer, a clearing), the
    // neighbours' components are looked up again only when the colliders
    // found change, and `colliders` is looked at again only when a busy flag
    // or a collider on the layers has changed (a component of theirs can
    // only be destroyed with the second), and rebuilt only when its
    // contents would differ.
    const bool foundChanged =
        engine::Physics::OverlapBox(transform().position(), boxSize * 0.5f, layerMask, neighbours_);
    const std::vector<engine::Collider*>& found = neighbours_.found();
    // A collider made or destroyed since may sit where an old one was.
    const bool restacked = foundChanged || registryBefore_ != engine::Collider::RegistryChanges();
    if (restacked) {
        registryBefore_ = engine::Collider::RegistryChanges();
        // Rebuilt in step with `found`: entry k belongs to collider k and is null when that
        // collider has no stack. The loop below relies on the shared index.
        foundStacks_.clear();
        for (engine::Collider* collider : found)
            foundStacks_.emplace_back(collider->gameObject().GetComponent<TilesHolder>());
    }
    // The size test catches a `colliders` list that was emptied or resized outside this method
    // since the last pass.
    if (filtered_ && !restacked && presenceBefore_ == neighbours_.checkedAt() &&
        busyBefore_ == busyChanges_ && keptBefore_ == colliders.size())
        return;
    // A dry run of the filter that allocates nothing. With `colliders` holding A and B and B now
    // busy, only A is counted: `same` stays true, but 1 differs from 2, so the list is rebuilt.
    size_t kept = 0;
    bool same = true;
    for (size_t k = 0; k < found.size(); ++k) {
        if (&found[k]->gameObject() == &gameObject()) continue;
        const TilesHolder* other = foundStacks_[k].get();
        if (!other || other->destroyPending() || other->IsBusy()) continue;
        same = same && kept < colliders.size() && colliders[kept].get() == found[k];
        ++kept;
    }
    if (!same || kept != colliders.size()) colliders = FilterOutSelfColliders(found);
    filtered_ = true;
    presenceBefore_ = neighbours_.checkedAt();
    busyBefore_ = busyChanges_;
    keptBefore_ = colliders.size();
}

// Keeps the order of `found`, because Update compares the old list with the new result position by
// position.
std::vector<Ref<engine::Collider>> TilesHolder::FilterOutSelfColliders(
    const std::vector<engine::Collider*>& found) const {
    std::vector<Ref<engine::Collider>> kept;
    kept.reserve(found.size());
    for (engine::Collider* collider : found) {
        if (&collider->gameObject() == &gameObject()) continue;
        const TilesHolder* other = collider->gameObject().GetComponent<TilesHolder>();
        if (!other || other->IsBusy()) continue;
        kept.emplace_back(collider);
    }
    return kept;
}

// Filling ---------------------------------------------------------------------

void TilesHolder::SpawnTiles(int tilesToSpawn, int colorIndex) {
    // A count of 0 is ordinary: SetTileHolder may draw an empty first part, and the stack then
    // consists of the second part alone.
    if (tilesToSpawn <= 0) return;
    const int templates = static_cast<int>(tilesPrefabs.size());
    if (templates == 0) return;
    // The index passed in counts only during the tutorial; otherwise a random colour replaces it.
    // With six templates and stackColours at 4 the draw is limited by 4, while a negative
    // stackColours leaves all six open.
    int colour = colorIndex;
    if (!BoardContext::InTutorial()) {
        int colours = templates;
        if (const BoardContext* board = BoardContext::instance.get();
            board && board->stackColours >= 0)
            colours = std::min(board->stackColours, templates);
        colour = engine::Random::Range(0, colours);
    }
    if (colour < 0 || colour >= templates) return;
    for (int n = 0; n < tilesToSpawn; ++n) {
        // Read again for each tile, since the spawn point rises at the end of every pass; read
        // once, all the copies would sit in the same place.
        const engine::Vector3 at =
            spawnPoint ? spawnPoint->transform().position() : transform().position();
        engine::GameObject* copy = engine::Instantiate(tilesPrefabs[static_cast<size_t>(colour)],
                                                       at, engine::Quaternion{}, &gameObject());
        if (Tile* tile = copy->GetComponent<Tile>()) tiles.emplace_back(tile);
        IncreaseYSpawnPointYPos();
    }
    // The front tile is the lowest one, as new tiles are appended while the spawn point climbs. A
    // second call on the same stack therefore leaves colorId on the first part's colour.
    if (!tiles.empty() && tiles.front()) colorId = tiles.front()->colorId;
}

// Fills a stack in two parts with separately drawn colours, which may turn out the same. With an
// empty maxTilesArr the present totalTilesCount is used.
void TilesHolder::SetTileHolder(bool disableOnComplete) {
    if (!maxTilesArr.empty())
        totalTilesCount = maxTilesArr[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(maxTilesArr.size())))];
    engine::Log::Info("Tutiorial OFF");
    // The two parts always add up to the total: with 6 tiles and a draw of 2, the second part gets
    // 4.
    firstColorTilesCount = engine::Random::Range(0, totalTilesCount);
    SpawnTiles(firstColorTilesCount, 0);
    secondColorTilesCount = totalTilesCount - firstColorTilesCount;
    SpawnTiles(secondColorTilesCount, 0);
    // TileController::Drop enables the component again once the stack is on a cell.
    if (disableOnComplete) SetEnabled(false);
}

// A step outside the tutorial's range spawns nothing, yet the collider and the component are still
// switched off. Outside the tutorial the call changes nothing.
void TilesHolder::SetTutorialTileHolder(int stepIndex) {
    if (!BoardContext::InTutorial()) return;
    const BoardContext* board = BoardContext::instance.get();
    if (board && board->tutorialStack && stepIndex >= 0 && stepIndex < board->TutorialStepCount()) {
        engine::Log::Info(std::string(kTutorialDropLog));
        const TutorialStack step = board->tutorialStack(stepIndex);
        firstColorTilesCount = step.firstColorCount;
        SpawnTiles(step.firstColorCount, step.firstColorIndex);
        secondColorTilesCount = step.secondColorCount;
        SpawnTiles(step.secondColorCount, step.secondColorIndex);
    }
    if (auto* collider = gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    SetEnabled(false);
}

// yIncVal is the running height of the next free slot. Each tile added or taken away must be
// matched by one call up or down, or later tiles land at the wrong height.
void TilesHolder::IncreaseYSpawnPointYPos() {
    yIncVal += kTileHeight;
    PlaceSpawnPoint();
}

void TilesHolder::DecreaseYSpawnPointYPos() {
    yIncVal -= kTileHeight;
    PlaceSpawnPoint();
}

// Only the local height is written; x and z stay. Without a spawn point yIncVal still keeps count.
void TilesHolder::PlaceSpawnPoint() {
    if (!spawnPoint) return;
    engine::Vector3 p = spawnPoint->transform().localPosition();
    p.y = yIncVal;
    spawnPoint->transform().SetLocalPosition(p);
}

void TilesHolder::SetTransparentMaterial(bool isTransparent) {
    for (auto& tile : tiles)
        if (tile)
            tile->SetMaterial(isTransparent ? tile->transparentMaterial : tile->simpleMaterial);
}

int TilesHolder::TopColor() const {
    return stackrules::TopColour(tiles, ColourOf);
}

bool TilesHolder::IsSingleColored() const {
    return stackrules::SingleColoured(tiles, ColourOf);
}

// Throwing --------------------------------------------------------------------

engine::Sequence TilesHolder::ThrowTilesCo(Ref<TilesHolder> matchedTileHolder,
                                           std::function<void()> onComplete) {
    // Both stacks are marked before the first wait, so other code sees them as taking part from
    // the start of the throw.
    isThrowing = true;
    if (matchedTileHolder) matchedTileHolder->isGettingTiles = true;
    // `onComplete` runs even when the inner sequence ends early because a stack has gone. It is a
    // parameter, so calling it touches no member of the donor.
    co_await CoroutineThrowTiles(matchedTileHolder);
    if (onComplete) onComplete();
}

// Collects every tile to move first, then sends them off one by one with kThrowTileGap between
// starts. The donor is retired if nothing is left.
engine::Sequence TilesHolder::CoroutineThrowTiles(Ref<TilesHolder> matchedTileHolder) {
    // The donor can be destroyed while this sequence waits (it runs inside
    // the resolver's sequence, not the donor's), so every step after a wait
    // checks it first.
    const Ref<TilesHolder> self(this);
    std::vector<Ref<Tile>> moving;
    // The donor's spawn point drops one step for each tile given, all before the first wait. The
    // receiver's rises later, as each tile's GotoTarget runs.
    if (matchedTileHolder)
        stackrules::Give(tiles, matchedTileHolder->tiles, ColourOf, [&](const Ref<Tile>& tile) {
            moving.push_back(tile);
            DecreaseYSpawnPointYPos();
        });
    for (const Ref<Tile>& tile : moving) {
        if (!self || !matchedTileHolder) co_return;
        if (tile) {
            tile->GotoTarget(matchedTileHolder.get());
            // GotoTarget aims at a local position of the receiver's spawn point, so the tile has
            // to become the receiver's child for its local coordinates to be measured there.
            tile->transform().SetParent(&matchedTileHolder->transform());
        }
        co_await engine::Wait(kThrowTileGap);
    }
    if (!self) co_return;
    // An emptied donor gives its cell back and is hidden at once, while its destruction waits for
    // kEmptyDonorLifetime. Being hidden already keeps OwnsCell from counting it as the owner of a
    // cell.
    if (tiles.empty()) {
        FreeCell(groundTile);
        gameObject().SetActive(false);
        engine::Destroy(&gameObject(), kEmptyDonorLifetime);
        SetEnabled(false);
    } else if (tiles.front()) {
        colorId = tiles.front()->colorId;
    }
    isThrowing = false;
    if (matchedTileHolder) matchedTileHolder->isGettingTiles = false;
}

// Clearing --------------------------------------------------------------------

void TilesHolder::CheckLimitReached() {
    // One clearing at a time per stack: isMerging stays up until OnClearShrunk's delayed call
    // lowers it, or until the stack is destroyed.
    if (isMerging) return;
    const stackrules::Clearing clearing = stackrules::ClearableCount(tiles, ColourOf);
    if (!clearing.clears()) return;
    const int sameNum = clearing.count;
    const bool allTilesSameColor = clearing.wholeStack;
    // A stack that clears whole is leaving the board, so its collider goes before the animation
    // starts and neighbours stop finding it. These flags are not lowered afterwards, because
    // OnClearShrunk destroys the object.
    if (allTilesSameColor) {
        engine::Log::Info(std::string(kReceivedRunLog));
        if (auto* collider = gameObject().GetComponent<engine::Collider>()) {
            collider->SetEnabled(false);
            engine::Destroy(collider);
        }
        isMerging = true;
        isThrowing = true;
        isGettingTiles = true;
    }
    isTilesMatched = true;
    isMerging = true;
    StartSequence(MergeTiles(sameNum, allTilesSameColor));
}

// Shrinks the top `sameNum` tiles from the top down, kShrinkGap apart. The last of them carries
// the callback that finishes the clearing.
engine::Sequence TilesHolder::MergeTiles(int sameNum, bool allTilesSameColor) {
    // Place and colour are taken before TilesClear cuts the list, since TopColor would afterwards
    // report the tile beneath the cleared run.
    const engine::Vector3 position = transform().position();
    const int color = TopColor();
    std::vector<Ref<Tile>> collected;
    for (int k = GetListSize() - 1; k >= 0 && static_cast<int>(collected.size()) < sameNum; --k)
        collected.push_back(tiles[static_cast<size_t>(k)]);
    // From here on the loop works on `collected` only; after a partial clearing `tiles` no longer
    // holds these tiles.
    TilesClear(allTilesSameColor ? -1 : sameNum);
    for (size_t k = 0; k < collected.size(); ++k) {
        Tile* tile = collected[k].get();
        if (tile) {
            std::function<void()> onShrunk;
            if (k + 1 == collected.size()) {
                Ref<TilesHolder> self(this);
                // Everything is captured by value, because the tween completes outside this
                // sequence, whose locals may be gone by then.
                onShrunk = [self, collected, position, color, sameNum, allTilesSameColor] {
                    if (self)
                        self->OnClearShrunk(collected, position, color, sameNum, allTilesSameColor);
                };
            }
            tile->PlayDestroyAnimCoRoutine(std::move(onShrunk));
        }
        // Also done for a missing tile, so the spawn point sinks by one step for every collected
        // entry.
        DecreaseYSpawnPointYPos();
        co_await engine::Wait(kShrinkGap);
    }
}

void TilesHolder::OnClearShrunk(std::vector<Ref<Tile>> collected, engine::Vector3 position,
                                int color, int sameNum, bool allTilesSameColor) {
    if (allTilesSameColor) {
        FreeCell(groundTile);
        engine::Destroy(&gameObject());
    } else {
        // PlayDestroyAnimCoRoutine leaves its tiles in place at zero scale, so they are destroyed
        // here.
        for (auto& tile : collected)
            if (tile) engine::Destroy(&tile->gameObject());
        collected.clear();
        // Until this delay is over CheckLimitReached still returns early for this stack.
        Invoke([this] { isMerging = false; }, kBackInPlayDelay, engine::TimeMode::Realtime);
    }
    // Each clearing carries its own count to the goal: a second clearing
    // started in the same pass must not overwrite what this one counts.
    if (MovingTileAnimation::instance)
        MovingTileAnimation::instance->SpawnCoins(position, color, sameNum);
}

// A negative count stands for the whole stack, whose list is emptied only after
// kWholeListClearDelay; any other count is cut off the top at once. Both ways ask the checker for
// a new pass over all stacks.
void TilesHolder::TilesClear(int sameNum) {
    if (sameNum < 0) {
        Invoke([this] { tiles.clear(); }, kWholeListClearDelay, engine::TimeMode::Realtime);
    } else {
        // With 12 tiles and 10 to clear, the lowest 2 stay. The lower bound of 0 keeps the erase
        // inside the list when the count exceeds its size.
        const int keep = std::max(0, GetListSize() - sameNum);
        tiles.erase(tiles.begin() + keep, tiles.end());
    }
    // The resolver owns the request: a stack cleared whole is destroyed
    // before the second is up, and its own delayed calls die with it.
    if (const BoardContext* board = BoardContext::instance.get())
        if (board->checker) board->checker->RequestCheckAllAfter(kClearPassDelay);
}

// Hammer ----------------------------------------------------------------------

void TilesHolder::UseHammer() {
    // A second hit would start the destruction again and could reopen a cell that has been taken
    // since.
    if (hammered_) return;
    hammered_ = true;
    // Out of play before anything else: the same frame's rays, neighbour
    // queries and power-up counts must not find a stack that is going.
    SetEnabled(false);
    gameObject().SetTag(engine::kUntagged);
    if (auto* collider = gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    colliders.clear();
    // Going down from the top means each erase removes the last entry and shifts nothing. The
    // delay grows with height: of five tiles the lowest shrinks at once and the top one waits four
    // gaps.
    for (int i = GetListSize() - 1; i >= 0; --i) {
        if (Tile* tile = tiles[static_cast<size_t>(i)].get())
            tile->PlayDestroyAnim(static_cast<float>(i * kHammerShrinkGap));
        tiles.erase(tiles.begin() + i);
        DecreaseYSpawnPointYPos();
    }
    if (SoundController::instance) SoundController::instance->PlayShortVibration();
    engine::Destroy(&gameObject(), kHammerLifetime);
    // If another stack has moved onto the cell, tagging it as free would let a third be dropped
    // there.
    if (!OwnsCell()) return;
    // Unlike FreeCell, this restores the tag during the tutorial as well.
    groundTile->SetTag(std::string(kGroundTileTag));
    if (GroundTile* ground = CellOf(groundTile))
        if (const BoardContext* board = BoardContext::instance.get())
            ground->SetMaterial(board->groundMat);
}

// A placed stack is a child of its cell, so the cell's children show whether another live stack
// has taken it. groundTile alone cannot tell, as it may still point to a cell this stack has lost.
bool TilesHolder::OwnsCell() const {
    if (!groundTile) return false;
    // A swipe or a drop may have given the cell to another stack since.
    for (int c = 0; c < groundTile->childCount(); ++c) {
        const engine::GameObject* child = groundTile->GetChild(c);
        const TilesHolder* other = child ? child->GetComponent<TilesHolder>() : nullptr;
        // Hammered stacks and emptied donors are switched off or hidden.
        if (other && other != this && other->enabled() && child->activeInHierarchy() &&
            !child->destroyPending())
            return false;
    }
    return true;
}
