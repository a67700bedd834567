/// @file Dispatcher.cpp
#include "platform/engine/time/Dispatcher.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
// Collects callbacks under a mutex and runs them in posting order when Drain is called.
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    g_pending.push_back(std::move(fn));
}

int MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_pending);
    }
    // Run outside the lock, so a callback may call Post without deadlocking; what it posts waits
    // for the next Drain.
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(g_mutex);
    g_pending.clear();
}

int MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(g_pending.size());
}

}  // namespace engine
