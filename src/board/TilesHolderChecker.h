/// @file TilesHolderChecker.h
/// Merge resolution: the single check around a dropped stack, the full
/// passes over the board that follow until nothing moves, and the
/// out-of-space test at the end of each.
///
/// Orders that make a seed replay the same game: neighbours are walked in
/// physics query order (the colliders' objects in creation order); a full
/// pass visits stacks by tile count, and stacks of equal size in the order
/// their objects were created (a stable sort of the scene's stacks, which
/// the world lists in creation order).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "board/TilesHolder.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/time/Sequence.h"

class TilesHolderChecker : public engine::Component {
public:
    /// Logged when a single check ends, and when a whole pass ends.
    static constexpr std::string_view kCheckFinishedLog = "Finished processing all objects";
    static constexpr std::string_view kPassFinishedLog = "Finished processing all objects 1234";

    /// Throws started by the current check or pass.
    int matchedTilesCount = 0;
    /// The snapshot the current pass walks, fewest tiles first.
    std::vector<engine::Ref<TilesHolder>> tilesHolders;
    /// A full pass is requested; served on the next frame.
    bool runCheckAllTilesHol = false;
    /// Game-time pause after a pass in which stacks started clearing.
    float speed = 0.5f;
    bool tilesMatched = false;
    /// The running full pass, if any.
    engine::SequenceHandle checkAll;

    static constexpr double kSingleCheckDelay = 0.2;
    static constexpr double kPassAfterThrowDelay = 0.3;

    void Update() override;

    /// The check around a stack just dropped; refused while a pass runs
    /// (except in the tutorial).
    void CheckOneTilesHolder(engine::Ref<TilesHolder> _tilesHolder);
    /// Starts a full pass unless one is running.
    void CheckAllTilesHolder();
    /// Fails the level for lack of space when no cell is free.
    void CheckEmptyGround();

    /// Sets runCheckAllTilesHol after `realSeconds` of real time.
    void RequestCheckAllAfter(double realSeconds);
    /// True while a full pass holds the pass handle.
    bool passRunning() const { return activePass_ != 0; }
    /// Nothing left to resolve: no single check, no pass running, asked for
    /// or due after a pause.
    bool Settled() const { return due_ == 0 && !passRunning() && !runCheckAllTilesHol; }

private:
    engine::Sequence SingleCheck(engine::Ref<TilesHolder> dropped);
    engine::Sequence FullPass(std::uint64_t pass);
    void ReleasePass(std::uint64_t pass);
    static bool TouchDisable();
    static void EnableTileControl();

    std::uint64_t activePass_ = 0;
    /// Single checks and delayed pass requests not yet served.
    int due_ = 0;
    std::uint64_t passCounter_ = 0;
};
