/// @file HandOffQueue.h
/// Values handed to the game loop from anywhere (an SDK's callback thread
/// included), taken out together, in the order they came, by the loop.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class HandOffQueue {
public:
    void Push(T value) {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(value));
    }
    /// Everything pushed so far, oldest first; the queue is empty afterwards.
    std::vector<T> TakeAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(items_, {});
    }
    bool Empty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<T> items_;
};

}  // namespace engine
