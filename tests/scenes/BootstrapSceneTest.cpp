/// @file BootstrapSceneTest.cpp
/// The first scene: it makes the objects that outlive loads and opens the
/// scene the run asks for; a scene opened directly makes them as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/ByteBrewController.h"
#include "analytics/byteBrewConfig.h"
#include "level/AddsCalling.h"
#include "level/GameManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/BootstrapScene.h"
#include "scenes/Scenes.h"
#include "services/Corvanta.h"

namespace {

class Bootstrap : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // Clears process-wide state left by earlier tests before the scenes are registered;
        // otherwise an old instance could pass for a new one.
        engine::ProcessState::ResetAll();
        RegisterGameScenes(engine_.scenes());
        // Collects the names of loaded scenes from the log, in order, by cutting off the fixed
        // prefix. Other log lines are ignored.
        sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
            const std::string_view prefix = engine::SceneManager::kSceneLoadedPrefix;
            if (e.text.rfind(prefix, 0) == 0) loads_.push_back(e.text.substr(prefix.size()));
        });
    }
    // The sink holds a pointer to this fixture, so it must go before the fixture does.
    void TearDown() override { engine::Log::RemoveSink(sink_); }

    /// How many objects carry each persistent component.
    std::vector<size_t> PersistentCounts() {
        auto& w = engine_.world();
        return {w.FindObjectsOfType<Corvanta>().size(), w.FindObjectsOfType<AddsCalling>().size(),
                w.FindObjectsOfType<ByteBrewController>().size(),
                w.FindObjectsOfType<byteBrewConfig>().size()};
    }
    // Checks for exactly one of each, so it catches both a missing object and a duplicate made by
    // a second load.
    void ExpectOneEachLive() {
        EXPECT_EQ(PersistentCounts(), (std::vector<size_t>{1, 1, 1, 1}));
        EXPECT_NE(Corvanta::Instance(), nullptr);
        EXPECT_NE(AddsCalling::Instance(), nullptr);
        EXPECT_TRUE(ByteBrewController::Instance);
        EXPECT_TRUE(byteBrewConfig::Instance);
    }

    // Declared before the engine, so it is made first and destroyed last, and the engine never
    // runs without it.
    engine::ScopedMemoryPrefs prefs_;
    engine::Engine engine_;
    std::vector<std::string> loads_;
    int sink_ = 0;
};

TEST_F(Bootstrap, MakesThePersistentObjectsThenOpensTheAskedSceneBeforeTheFirstFrame) {
    ASSERT_TRUE(scenes::StartFromBootstrap(engine_.scenes(), GameManager::kGameSceneName));
    EXPECT_EQ(loads_, (std::vector<std::string>{std::string(scenes::kBootstrapSceneName),
                                                std::string(GameManager::kGameSceneName)}));
    // Both scenes have loaded without a single frame being stepped.
    EXPECT_EQ(engine_.time().frameCount, 0u);
    ASSERT_TRUE(GameManager::instance);
    ExpectOneEachLive();

    Corvanta* services = Corvanta::Instance();
    // LoadScene takes effect while frames are stepped, unlike LoadSceneImmediate, so the checks
    // come after two frames.
    engine_.scenes().LoadScene(GameManager::kGameSceneName);
    engine_.StepFrames(2);
    ExpectOneEachLive();
    // The same address shows that the object survived, not that a new one replaced it.
    EXPECT_EQ(Corvanta::Instance(), services) << "the same facade outlives the reload";
}

TEST_F(Bootstrap, GameOpenedDirectlyMakesThePersistentObjectsToo) {
    ASSERT_TRUE(engine_.scenes().LoadSceneImmediate(GameManager::kGameSceneName));
    ExpectOneEachLive();
    engine_.scenes().LoadScene(GameManager::kGameSceneBuildIndex);
    engine_.StepFrames(2);
    ExpectOneEachLive();
}

TEST_F(Bootstrap, AnUnknownFirstSceneOpensNothing) {
    EXPECT_FALSE(scenes::StartFromBootstrap(engine_.scenes(), "Nowhere"));
    // Not even the bootstrap scene is loaded when the asked name is unknown.
    EXPECT_TRUE(loads_.empty());
}

TEST_F(Bootstrap, IsTheFirstBuildIndex) {
    engine_.scenes().LoadScene(scenes::kBootstrapSceneBuildIndex);
    engine_.StepFrames(1);
    // Loaded by its index, with no scene asked for, the bootstrap makes its objects and stays the
    // active scene.
    EXPECT_EQ(engine_.scenes().activeScene().name, scenes::kBootstrapSceneName);
    EXPECT_EQ(PersistentCounts(), (std::vector<size_t>{1, 1, 1, 1}));
}

}  // namespace
