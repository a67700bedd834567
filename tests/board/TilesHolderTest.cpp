/// @file TilesHolderTest.cpp
/// Filling stacks (random runs and tutorial steps), their heights, and the
/// neighbour list every placed stack keeps.
#include <algorithm>
#include <set>
#include <vector>

#include "board/GameFixture.h"
#include "board/TilesHolder.h"
#include "level/Tutorial.h"

namespace {

using namespace fixture;
using scenes::Hex;

// Fills stacks at random and from tutorial steps and reads back their colours, counts, heights and
// enabled state, then checks which neighbours a placed stack lists. Random filling is checked over
// many draws from a fixed seed, so that rules about the whole range of colours can be tested as
// well as rules about one stack. The neighbour test sets the busy flags by hand and lets a frame
// pass before it reads the list.
class Stacks : public GameFixture {};

struct ColourCase {
    int level;
    int colours;
};

TEST_F(Stacks, RandomStacksHaveADrawnSizeAndAtMostTwoRunsInTheLevelsColours) {
    // maxColors gives 3 colours on level 1 and 5 on level 12; beyond the
    // table every template is used.
    for (const ColourCase c : {ColourCase{1, 3}, ColourCase{12, 5}, ColourCase{25, 6}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level, 11);
        std::set<int> seen;
        bool sawOneRun = false;
        for (int n = 0; n < 60; ++n) {
            TilesHolder* stack = Offer({});
            // Switched on first, so that finding it off afterwards shows that filling the stack
            // did it.
            stack->SetEnabled(true);
            stack->SetTileHolder(true);
            EXPECT_FALSE(stack->enabled()) << "offered stacks stay switched off";
            const auto& sizes = scenes::kMaxTilesArr;
            EXPECT_NE(std::find(sizes.begin(), sizes.end(), stack->GetListSize()), sizes.end());
            EXPECT_GE(stack->secondColorTilesCount, 1) << "the upper run is never empty";
            EXPECT_EQ(stack->firstColorTilesCount + stack->secondColorTilesCount,
                      stack->GetListSize());
            const auto colours = Colours(*stack);
            int runs = 1;
            // Counts one run plus one for each change of colour: B, B, R gives 2.
            for (size_t k = 1; k < colours.size(); ++k) runs += colours[k] != colours[k - 1];
            EXPECT_LE(runs, 2);
            sawOneRun |= stack->firstColorTilesCount == 0;
            EXPECT_EQ(stack->colorId, colours.front()) << "colour id is the bottom tile";
            // Tiles stand 0.25 apart from 0 up, and the spawn point is one step above the top
            // tile: with 4 tiles the top is at 0.75 and the spawn point at 1.0.
            for (int k = 0; k < stack->GetListSize(); ++k)
                EXPECT_NEAR(stack->tiles[static_cast<size_t>(k)]->transform().localPosition().y,
                            0.25f * static_cast<float>(k), 1e-4f);
            EXPECT_NEAR(stack->spawnPoint->transform().localPosition().y,
                        0.25f * static_cast<float>(stack->GetListSize()), 1e-4f);
            seen.insert(colours.begin(), colours.end());
            // Each stack is removed before the next is drawn, so the 60 do not pile up in the
            // scene.
            engine::Destroy(&stack->gameObject());
        }
        EXPECT_TRUE(sawOneRun) << "a first count of 0 gives a one-run stack";
        EXPECT_EQ(static_cast<int>(seen.size()), c.colours);
        // Together with the exact count above, this shows that the colours used are the lowest
        // ids, without gaps: 0, 1 and 2 on level 1.
        EXPECT_LT(*seen.rbegin(), c.colours);
    }
}

TEST_F(Stacks, TutorialStackTakesTheColoursOfItsStepAndCannotBePicked) {
    StartLevel(0);
    // Each step names a lower run and an upper run: 2 G under 3 R, then 0 B under 4 P, which
    // leaves a single run.
    gm().tutorial->tutorialSteps = {{0, 2, G, 3, R, 0, 0}, {0, 0, B, 4, P, 0, 0}};
    TilesHolder* stack = Offer({});
    stack->SetEnabled(true);
    stack->SetTutorialTileHolder(0);
    EXPECT_EQ(Colours(*stack), Runs(G, 2, R, 3));
    EXPECT_FALSE(stack->enabled());
    EXPECT_FALSE(stack->gameObject().GetComponent<engine::Collider>()->enabled());
    TilesHolder* second = Offer({});
    second->SetTutorialTileHolder(1);
    EXPECT_EQ(Colours(*second), Run(P, 4)) << "a step count of 0 adds no run";
    EXPECT_TRUE(log_.Contains(TilesHolder::kTutorialDropLog));
}

TEST_F(Stacks, NeighbourListHoldsOtherStacksThatAreNotGivingReceivingOrClearing) {
    StartLevel(1, 3);
    ClearBoard();
    TilesHolder* centre = Place({0, 0}, Run(R, 1));
    const std::vector<Hex> ring = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};
    std::vector<TilesHolder*> around;
    for (Hex h : ring) around.push_back(Place(h, Run(B, 1)));
    // One flag of each kind goes on every second neighbour, so indices 0, 2 and 4 must drop out
    // and 1, 3 and 5 remain.
    around[0]->isThrowing = true;
    around[2]->isGettingTiles = true;
    around[4]->isMerging = true;
    Frames(1);
    std::vector<TilesHolder*> listed;
    // The list holds colliders, so each is traced back to its stack before comparing.
    for (const auto& c : centre->colliders)
        listed.push_back(c->gameObject().GetComponent<TilesHolder>());
    EXPECT_EQ(listed, (std::vector<TilesHolder*>{around[1], around[3], around[5]}))
        << "busy stacks left out, the rest in creation order, never the stack itself";
}

}  // namespace
