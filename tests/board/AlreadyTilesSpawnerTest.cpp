/// @file AlreadyTilesSpawnerTest.cpp
/// The stacks a level starts with: one per frame on a group of the layout.
#include <string>
#include <vector>

#include "board/GameFixture.h"
#include "board/TileController.h"

namespace {

using namespace fixture;
using scenes::Hex;

// The tests step the level frame by frame and read the result in two ways: through the stacks
// parented to cells, and through the cells' own isOccupied flag.
class PrePlaced : public GameFixture {
protected:
    /// Stacks standing on cells (the offer's stacks wait beside the board).
    std::vector<TilesHolder*> StacksOnCells() {
        std::vector<TilesHolder*> out;
        for (TilesHolder* stack : engine().world().FindObjectsOfType<TilesHolder>(true)) {
            // A stack at the root of the scene has no parent, so the null test must come before
            // the component lookup.
            const engine::GameObject* parent = stack->gameObject().parent();
            if (parent && parent->GetComponent<GroundTile>()) out.push_back(stack);
        }
        return out;
    }
    int StackCount() { return static_cast<int>(StacksOnCells().size()); }
    std::vector<Hex> OccupiedCells() {
        std::vector<Hex> cells;
        // Tiles and Layout().cells run in parallel: tile k stands on cell k. The result keeps that
        // order, so equal sets of cells compare equal as vectors.
        for (size_t k = 0; k < gm().Tiles.size(); ++k)
            if (gm().Tiles[k]->GetComponent<GroundTile>()->isOccupied)
                cells.push_back(Layout().cells[k]);
        return cells;
    }
};

TEST_F(PrePlaced, OneStackAppearsPerFrameOnEveryCellOfOneGroupOfTheLayout) {
    StartLevel(1, 3);
    const auto& groups = Layout().groups;
    std::vector<int> counts;
    for (int frame = 0; frame < 7; ++frame) {
        // The count is taken before the frame runs, so counts[f] holds the stacks present after f
        // frames, starting from 0. Seven samples cover indices 0 to 6, and the check below reads
        // up to counts[n], which limits a group to six cells.
        counts.push_back(StackCount());
        Frames(1);
    }
    const auto occupied = OccupiedCells();
    const int n = static_cast<int>(occupied.size());
    ASSERT_GT(n, 0);
    for (int frame = 0; frame <= n; ++frame) EXPECT_EQ(counts[static_cast<size_t>(frame)], frame);

    bool isAGroup = false;
    for (const auto& g : groups) {
        // Equal size plus every group cell being occupied makes the two sets the same, whatever
        // their order.
        isAGroup |= g.size() == occupied.size() && std::all_of(g.begin(), g.end(), [&](Hex h) {
                        return std::find(occupied.begin(), occupied.end(), h) != occupied.end();
                    });
    }
    EXPECT_TRUE(isAGroup);
    int number = 0;
    for (TilesHolder* stack : StacksOnCells()) {
        ++number;
        EXPECT_EQ(stack->gameObject().name(), "Tile Holder" + std::to_string(number));
        EXPECT_TRUE(stack->enabled());
        EXPECT_EQ(stack->gameObject().layer(), kPlacedStackLayer);
        EXPECT_EQ(stack->gameObject().GetComponent<TileController>(), nullptr);
        EXPECT_TRUE(stack->groundTile->CompareTag(engine::kUntagged));
        EXPECT_EQ(stack->gameObject().parent(), stack->groundTile.get());
        EXPECT_GE(stack->GetListSize(), 2);
    }
    // A stack the player puts down does not mark its cell as pre-placed.
    engine::GameObject* firstFree = nullptr;
    // The loop does not stop at a match, so it ends on the last cell that still carries the ground
    // tag. One such cell is enough.
    for (const auto& cell : gm().Tiles)
        if (cell->CompareTag(kGroundTileTag)) firstFree = cell.get();
    ASSERT_NE(firstFree, nullptr);
    EXPECT_FALSE(firstFree->GetComponent<GroundTile>()->isOccupied);
}

TEST_F(PrePlaced, TheTutorialStartsEmptyAndLevelsOnOneLayoutCanStartDifferently) {
    StartLevel(0);
    Advance(0.2);
    EXPECT_EQ(StackCount(), 0);

    std::vector<std::vector<Hex>> startsOnLayout0;
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        StartLevel(2, seed);
        Advance(0.2);
        // Starts are comparable only on the same layout, so seeds that drew another one are
        // dropped. At least two must remain, since the first start is also compared with itself.
        if (LayoutIndex() == 0) startsOnLayout0.push_back(OccupiedCells());
    }
    ASSERT_GE(startsOnLayout0.size(), 2u);
    bool differ = false;
    for (const auto& s : startsOnLayout0) differ |= s != startsOnLayout0.front();
    EXPECT_TRUE(differ);
}

}  // namespace
