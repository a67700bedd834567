/// @file StackNeighboursInPlayTest.cpp
/// The neighbour lists the stacks keep from frame to frame, side by side
/// with a fresh query in every frame of levels the bot plays: drops that
/// fall beside other stacks, tiles thrown between them, clearings, stacks
/// made and destroyed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/Autoplay.h"
#include "board/TilesHolder.h"
#include "economy/Preferences.h"
#include "level/DevMode.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/engine/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "support/FreshQueries.h"

namespace {

/// What a stack's neighbour list must hold now: the other stacks its box
/// touches that are not giving, receiving or being cleared, in query order.
std::vector<engine::Collider*> NeighboursNow(const TilesHolder& stack) {
    std::vector<engine::Collider*> expected;
    for (engine::Collider* c : testsupport::EveryColliderTouching(
             stack.transform().position(), stack.boxSize * 0.5f, stack.layerMask)) {
        const TilesHolder* other = c->gameObject().GetComponent<TilesHolder>();
        if (&c->gameObject() != &stack.gameObject() && other && !other->IsBusy())
            expected.push_back(c);
    }
    return expected;
}

TEST(StackNeighboursInPlayTest, EveryStackListsTheNeighboursAFreshQueryFindsInEveryFrame) {
    engine::Log::SetConsole(false);
    engine::ScopedMemoryPrefs prefs;
    engine::ProcessState::ResetAll();
    DevMode::SetEnabled(false);
    engine::PlayerPrefs::SetInt(Preferences::kCurrentLevel.name, 4);
    {
        engine::EngineOptions options;
        options.seed = 7;
        engine::Engine engine(options);
        RegisterGameScenes(engine.scenes());
        ASSERT_TRUE(engine.scenes().LoadSceneImmediate(GameManager::kGameSceneName));
        app::AutoplaySettings settings;
        settings.levels = 2;
        app::AutoplaySession session(engine, settings);
        std::int64_t checked = 0, withNeighbours = 0;
        int frame = 0;
        do {
            engine.StepFrames(1);
            ++frame;
            // Asked again after the frame, when everything that moves in it
            // has moved: what it keeps must be what a fresh look finds.
            for (TilesHolder* stack : engine.world().FindObjectsOfType<TilesHolder>()) {
                if (!stack->isActiveAndEnabled() || stack->destroyPending()) continue;
                stack->Update();
                std::vector<engine::Collider*> listed;
                for (const auto& c : stack->colliders) listed.push_back(c.get());
                ASSERT_EQ(listed, NeighboursNow(*stack)) << "frame " << frame;
                ++checked;
                withNeighbours += listed.empty() ? 0 : 1;
            }
        } while (session.Frame());
        const app::AutoplayReport report = session.Finish();
        ASSERT_EQ(report.levels.size(), 2u) << report.Summary();
        EXPECT_GT(report.levels[0].merges + report.levels[1].merges, 0) << report.Summary();
        EXPECT_GT(withNeighbours, checked / 4) << "the levels should crowd the board";
    }
    engine::ProcessState::ResetAll();
}

}  // namespace
