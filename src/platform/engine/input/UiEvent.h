/// @file UiEvent.h
/// A list of listeners a widget calls when something happens (a click, a new
/// value), with add / remove by id.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one listener of a UiEvent; 0 means none.
struct ListenerId {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerId&) const = default;
};

/// Listeners run in the order they were added. A listener removed while the
/// event is being invoked is not called any more; one added during an invoke
/// waits for the next one. Scene code binding to a widget that may outlive
/// the listener's owner should capture a Ref, not a raw pointer.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        ListenerId id{nextId_++};
        entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!Contains(e.id)) continue;
            (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // shared: a snapshot survives removal mid-invoke
    };
    bool Contains(ListenerId id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
