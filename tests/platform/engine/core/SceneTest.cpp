/// @file SceneTest.cpp
/// Scene loading by name and index, background loads, survivors.
#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"

namespace engine {
namespace {

// Drives scene changes through an Engine built afresh for each test, and checks them by looking
// objects up by name and counting Counter's OnDestroy calls. SetUp registers Menu as index 1 and
// Game as index 2, and each of them puts one Counter into the world. LoadScene only queues a
// change that a later StepFrames carries out, whereas LoadSceneImmediate has taken effect by the
// time it returns.
struct Counter : Component {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is static and outlives the fixture, so a value left by an earlier test would
        // upset the exact comparisons.
        Counter::destroyed = 0;
        engine.scenes().Register("Menu", 1,
                                 [] { GameObject::Create("MenuRoot")->AddComponent<Counter>(); });
        engine.scenes().Register("Game", 2, [] {
            GameObject* root = GameObject::Create("GameRoot");
            GameObject::Create("Board", root)->AddComponent<Counter>();
        });
    }
    Engine engine;
};

TEST_F(SceneTest, LoadReplacesSceneObjectsButKeepsSurvivors) {
    ASSERT_TRUE(engine.scenes().LoadSceneImmediate("Menu"));
    GameObject* keeper = GameObject::Create("Services");
    DontDestroyOnLoad(keeper);
    std::vector<std::string> loaded;
    // Added after Menu has loaded, so the list holds Game alone.
    engine.scenes().AddSceneLoadedListener([&](const SceneInfo& s) { loaded.push_back(s.name); });

    engine.scenes().LoadScene(2);
    EXPECT_NE(engine.world().Find("MenuRoot"), nullptr) << "the current frame finishes first";
    engine.StepFrames(1);
    EXPECT_EQ(engine.world().Find("MenuRoot"), nullptr);
    EXPECT_NE(engine.world().Find("Board"), nullptr);
    EXPECT_EQ(engine.world().Find("Services"), keeper);
    // The one is MenuRoot's Counter; the Counter on Board is still alive.
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_EQ(engine.scenes().activeScene().buildIndex, 2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

TEST_F(SceneTest, TheSameLoadAskedForSeveralTimesInOneFrameHappensOnce) {
    engine.scenes().LoadSceneImmediate("Game");
    int loads = 0;
    engine.scenes().AddSceneLoadedListener([&](const SceneInfo&) { ++loads; });
    // Five requests by name and one by index 2 mean the same scene, so six requests must end in
    // one load.
    for (int k = 0; k < 5; ++k) engine.scenes().LoadScene("Game");
    engine.scenes().LoadScene(2);
    engine.StepFrames(4);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Counter::destroyed, 1) << "the board of the first load only";

    engine.scenes().LoadScene("Game");
    engine.StepFrames(1);
    EXPECT_EQ(loads, 2) << "a later frame's request loads again";
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    engine.scenes().LoadSceneImmediate("Menu");
    auto op = engine.scenes().LoadSceneAsync("Game");
    op->allowSceneActivation = false;
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(engine.world().Find("MenuRoot"), nullptr);
    op->allowSceneActivation = true;
    engine.StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(engine.world().Find("GameRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    engine.scenes().LoadSceneImmediate("Menu");
    engine.scenes().LoadScene("Nowhere");
    // Neither the name nor index 9 is registered. The frames stepped below would carry out a
    // queued load, so Menu staying active shows that both requests were dropped.
    engine.scenes().LoadScene(9);
    engine.StepFrames(2);
    EXPECT_EQ(engine.scenes().activeScene().name, "Menu");
}

}  // namespace
}  // namespace engine
