/// @file Dispatcher.h
/// Hands callbacks from any thread to the game loop.
#pragma once

#include <functional>

namespace engine {

/// SDK callbacks arrive on worker threads; they post here, and the engine runs
/// them at the start of the next frame on the game loop, in posting order.
class MainThreadDispatcher {
public:
    /// Thread-safe.
    static void Post(std::function<void()> fn);
    /// Runs everything posted so far (game loop only). Returns how many ran.
    static int Drain();
    /// Drops everything pending (engine shutdown).
    static void Clear();
    static int PendingCount();
};

}  // namespace engine
