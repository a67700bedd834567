/// @file Sequence.cpp
#include "platform/engine/time/Sequence.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/time/Scheduler.h"

namespace engine {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    // Without this check, self-assignment would destroy the very frame being kept.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

// Ends a coroutine by transferring straight to the one awaiting it, so a nested sequence's parent
// goes on in the same step.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.runner) p.runner->current = p.continuation;
        return p.continuation;
    }
    // No continuation means the outermost coroutine ended, and with it the whole run.
    if (p.runner) p.runner->done = true;
    return std::noop_coroutine();
}

// Hands the parent's runner down, so a wait at any nesting depth is recorded on the same runner.
std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.runner = parent.promise().runner;
    child.continuation = parent;
    if (child.runner) child.runner->current = handle_;
    return handle_;
}

void Sequence::await_resume() {
    // The child stays suspended at its final point, so its promise is still readable; its
    // exception surfaces at the parent's co_await.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace detail {
void Suspend(Sequence::Handle h, WaitState state) {
    SequenceRunner* runner = h.promise().runner;
    if (!runner) return;
    state.frame = Time::frameCount();
    // Turns the length into a deadline on the chosen clock: 0.4 s suspended at 10.0 becomes 10.4.
    if (state.kind == WaitState::Kind::Time)
        state.until += Time::Now(state.mode == TimeMode::Realtime);
    runner->current = h;
    runner->wait = std::move(state);
}
}  // namespace detail

WaitAwaiter WaitFor(double seconds, TimeMode mode) {
    WaitState s;
    s.kind = WaitState::Kind::Time;
    s.mode = mode;
    s.until = seconds;  // made absolute at suspension
    return {std::move(s)};
}

WaitAwaiter Wait(double seconds) {
    return WaitFor(seconds, TimeMode::Game);
}

WaitAwaiter WaitRealtime(double seconds) {
    return WaitFor(seconds, TimeMode::Realtime);
}

// Needs no deadline, since Suspend stamps the current frame.
WaitAwaiter NextFrame() {
    WaitState s;
    s.kind = WaitState::Kind::Frame;
    return {std::move(s)};
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitState s;
    s.kind = WaitState::Kind::Until;
    s.predicate = std::move(predicate);
    return {std::move(s)};
}

WaitAwaiter WaitForSequence(SequenceHandle other) {
    WaitState s;
    s.kind = WaitState::Kind::Sequence;
    // Keeping only the id leaves no pointer to dangle once the other sequence is gone.
    s.awaited = other.id;
    return {std::move(s)};
}

}  // namespace engine
