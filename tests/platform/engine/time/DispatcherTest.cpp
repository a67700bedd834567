/// @file DispatcherTest.cpp
/// Callbacks from worker threads arrive on the game loop at the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/core/Engine.h"
#include "platform/engine/time/Dispatcher.h"

namespace engine {
namespace {

// Posts callbacks from a worker thread and steps the engine by hand on the test's own thread,
// which is the game loop here. Posting only queues a callback; StepFrames runs it. That lets the
// callbacks write plain, unlocked variables, which the test reads between frames.
TEST(DispatcherTest, WorkerCallbackRunsOnTheGameLoopAtTheNextFrame) {
    Engine engine;
    const auto loop = std::this_thread::get_id();
    std::atomic<bool> posted{false};
    int ranOnLoop = 0;
    std::uint64_t ranAtFrame = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            MainThreadDispatcher::Post([&] {
                if (std::this_thread::get_id() == loop) ++ranOnLoop;
                ranAtFrame = Time::frameCount();
            });
        }
        posted = true;
    });
    // Joining first means all 100 posts are queued before frame 1, so that single step must run
    // them all.
    worker.join();
    ASSERT_TRUE(posted);
    EXPECT_EQ(ranOnLoop, 0) << "nothing runs before a frame";
    engine.StepFrames(1);
    EXPECT_EQ(ranOnLoop, 100);
    EXPECT_EQ(ranAtFrame, 1u);
}

TEST(DispatcherTest, ConcurrentPostsWhileFramesRunAllArriveInOrderPerThread) {
    Engine engine;
    std::vector<int> seen;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i) MainThreadDispatcher::Post([&seen, i] { seen.push_back(i); });
        done = true;
    });
    while (!done) engine.StepFrames(1);
    worker.join();
    // Callbacks posted after the loop's last step are still queued; this frame runs them.
    engine.StepFrames(1);
    ASSERT_EQ(seen.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
}

}  // namespace
}  // namespace engine
