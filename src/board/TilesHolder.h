/// @file TilesHolder.h
/// A stack: a column of tiles standing on one cell, how it is filled, how it
/// finds its neighbours, and the throws and clearings that move its tiles.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "board/StackRules.h"
#include "board/Tile.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Prefab.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/time/Sequence.h"

class TilesHolder : public engine::Component {
public:
    /// One of a stack's busy flags: read and set as a bool. Every change is
    /// counted, so a stack that keeps its neighbours' flags in mind looks at
    /// them again only after one of them changed.
    class BusyFlag {
    public:
        BusyFlag() = default;
        BusyFlag(const BusyFlag&) = default;
        BusyFlag& operator=(const BusyFlag& other) { return *this = other.on_; }
        BusyFlag& operator=(bool on) {
            if (on != on_) {
                on_ = on;
                ++busyChanges_;
            }
            return *this;
        }
        operator bool() const { return on_; }  // NOLINT: reads as the flag it is

    private:
        bool on_ = false;
    };

    /// Sizes a new random stack may have; one entry is drawn uniformly.
    std::vector<int> maxTilesArr;
    /// Bottom first.
    std::vector<engine::Ref<Tile>> tiles;
    /// One template per colour id, in colour order.
    std::vector<engine::Prefab> tilesPrefabs;
    /// Child of the stack where the next tile goes.
    engine::Ref<engine::GameObject> spawnPoint;
    float yIncVal = 0;
    int totalTilesCount = 0;
    int firstColorTilesCount = 0;
    int secondColorTilesCount = 0;
    /// Full size of the neighbour query box.
    engine::Vector3 boxSize{1, 1, 1};
    int layerMask = 0;
    /// Neighbours found this frame, in physics query order.
    std::vector<engine::Ref<engine::Collider>> colliders;
    /// The cell the stack stands on.
    engine::Ref<engine::GameObject> groundTile;
    bool isTilesMatched = false;
    /// Colour of the bottom tile.
    int colorId = 0;
    BusyFlag isThrowing;
    BusyFlag isGettingTiles;
    BusyFlag isMerging;

    static constexpr float kTileHeight = 0.25f;
    /// Logged when a stack is filled with a tutorial step's tiles.
    static constexpr std::string_view kTutorialDropLog = "Tutiorial ON";
    /// Logged when a stack of one colour only clears (its collider goes first).
    static constexpr std::string_view kReceivedRunLog = "Urra dia Collider";
    /// A stack clears once this many tiles share its top colour.
    static constexpr int kClearLimit = stackrules::kClearLimit;
    static constexpr double kThrowTileGap = 0.055;
    static constexpr double kShrinkGap = 0.05;
    static constexpr double kWholeListClearDelay = 0.1;
    static constexpr double kClearPassDelay = 1.0;
    static constexpr double kBackInPlayDelay = 1.0;
    static constexpr double kEmptyDonorLifetime = 1.0;

    void Update() override;

    /// Adds `tilesToSpawn` tiles of one colour on top (drawn outside the tutorial).
    void SpawnTiles(int tilesToSpawn, int colorIndex);
    /// Fills a new stack with one or two random runs.
    void SetTileHolder(bool disableOnComplete);
    /// Fills the stack with the colours of tutorial step `stepIndex`.
    void SetTutorialTileHolder(int stepIndex);
    void IncreaseYSpawnPointYPos();
    void DecreaseYSpawnPointYPos();
    int GetListSize() const { return static_cast<int>(tiles.size()); }
    /// Keeps, in order, the colliders of other stacks that are not giving,
    /// receiving or being cleared.
    std::vector<engine::Ref<engine::Collider>> FilterOutSelfColliders(
        const std::vector<engine::Collider*>& found) const;
    void SetTransparentMaterial(bool isTransparent);

    /// Removes the stack from the board: it leaves play at once (no ray,
    /// neighbour query or count finds it), its tiles shrink away bottom first
    /// 0.05 s apart, its cell is freed if no other stack took it, and the
    /// object goes 1 s later. A stack already hammered is left as it is.
    void UseHammer();
    /// UseHammer has taken this stack out of play.
    bool hammered() const { return hammered_; }
    static constexpr double kHammerShrinkGap = 0.05;
    static constexpr double kHammerLifetime = 1.0;

    /// This stack gives its tiles of the receiver's top colour to
    /// `matchedTileHolder`; ends when the last tile has started its jump.
    engine::Sequence ThrowTilesCo(engine::Ref<TilesHolder> matchedTileHolder,
                                  std::function<void()> onComplete = nullptr);
    engine::Sequence CoroutineThrowTiles(engine::Ref<TilesHolder> matchedTileHolder);
    /// Starts clearing when at least 10 tiles share the top colour.
    void CheckLimitReached();
    /// Shrinks the top `sameNum` tiles away and sends them to the goal.
    engine::Sequence MergeTiles(int sameNum, bool allTilesSameColor);
    /// Removes the top `sameNum` tiles from the list (−1: the whole list,
    /// after a short delay) and asks for a full pass a second later.
    void TilesClear(int sameNum);

    /// Colour of the top tile; −1 for an empty stack.
    int TopColor() const;
    /// Top and bottom tiles share their colour.
    bool IsSingleColored() const;
    /// Giving, receiving or being cleared: out of every other stack's reach.
    bool IsBusy() const { return isThrowing || isGettingTiles || isMerging; }
    /// Changes of any stack's busy flags so far, in every world: while it
    /// stands, no stack has started or stopped giving, receiving or clearing.
    static std::uint64_t BusyChanges() { return busyChanges_; }

    /// A tile's colour for the stack rules; a tile that is gone has none.
    static int ColourOf(const engine::Ref<Tile>& tile) {
        return tile ? tile->colorId : stackrules::kNoColour;
    }

private:
    /// True when no other stack in play stands on the stack's cell.
    bool OwnsCell() const;
    void PlaceSpawnPoint();
    void OnClearShrunk(std::vector<engine::Ref<Tile>> collected, engine::Vector3 position,
                       int color, int sameNum, bool allTilesSameColor);

    /// Changes of any stack's busy flags, in every world.
    static inline std::uint64_t busyChanges_ = 0;

    bool hammered_ = false;
    /// The neighbour query and its last answer.
    engine::KeptOverlapBox neighbours_;
    /// The stacks of the colliders found, as they were when the answer or
    /// the colliders last changed.
    std::vector<engine::Ref<TilesHolder>> foundStacks_;
    std::uint64_t registryBefore_ = 0;
    /// What `colliders` was last worked out from: the query's changes, the
    /// busy flags' and its own size then.
    bool filtered_ = false;
    std::uint64_t presenceBefore_ = 0;
    std::uint64_t busyBefore_ = 0;
    size_t keptBefore_ = 0;
};
