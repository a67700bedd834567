/// @file Scheduler.cpp
#include "platform/engine/time/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/time/Time.h"

namespace engine {
namespace {
// Fixed frame steps accumulate rounding error; a wait of 0.4 s must end on
// the 24th frame at 60 fps, not the 25th.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Runs coroutine sequences and delayed calls for the game loop. Start runs a sequence to its first
// wait, and StepSequences resumes it whenever IsDue says that wait is over. Call records a
// function with a due time, and StepCalls runs it. Both kinds are tied to an owner and end with
// it. Stopping or cancelling during a step just marks entries, which are erased at the end of the
// step, so the loops can go by index while callbacks add more.
Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    for (auto& r : runners_) {
        if (r->root && !r->running) r->root.destroy();
        r->root = {};
    }
    runners_.clear();
    calls_.clear();
}

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence) {
    // The runner takes over the coroutine frame from here and must destroy it itself.
    Sequence::Handle root = sequence.Release();
    if (!root) return {};
    auto runner = std::make_unique<SequenceRunner>();
    runner->id = nextId_++;
    runner->owner = &owner;
    runner->root = root;
    runner->current = root;
    // The promise keeps a plain pointer to the runner, so runners live on the heap, where growth
    // of runners_ does not move them.
    root.promise().runner = runner.get();
    SequenceRunner& r = *runner;
    runners_.push_back(std::move(runner));
    Resume(r);
    return {r.id};
}

void Scheduler::Resume(SequenceRunner& r) {
    r.wait = {};
    // While this is set, Stop asks for an end instead of destroying a frame that is still
    // executing.
    r.running = true;
    r.current.resume();
    r.running = false;
    if (r.done && r.root.promise().error) {
        try {
            // Rethrown just to read its message; the error is logged and does not reach the game
            // loop.
            std::rethrow_exception(r.root.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Sequence ended by an exception: ") + e.what());
        } catch (...) {
            Log::Error("Sequence ended by an unknown exception");
        }
    }
    if (r.done || r.stopRequested) {
        r.root.destroy();
        r.root = {};
        r.done = true;
    }
}

void Scheduler::Stop(SequenceHandle handle) {
    for (auto& r : runners_) {
        if (r->id != handle.id || r->done) continue;
        if (r->running) {
            r->stopRequested = true;  // destroyed when it next suspends
        } else {
            r->root.destroy();
            r->root = {};
            r->done = true;
        }
    }
}

void Scheduler::StopAllOwnedBy(const Component& owner) {
    for (auto& r : runners_)
        if (!r->done && r->owner.get() == &owner) Stop({r->id});
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
    return std::any_of(runners_.begin(), runners_.end(), [&](const auto& r) {
        // A sequence asked to stop counts as ended at once, though RunningCount includes it until
        // its frame is destroyed.
        return r->id == handle.id && !r->done && !r->stopRequested;
    });
}

int Scheduler::RunningCount() const {
    return static_cast<int>(
        std::count_if(runners_.begin(), runners_.end(), [](const auto& r) { return !r->done; }));
}

bool Scheduler::IsDue(const SequenceRunner& r, const StepClock& now) const {
    // A wait lasts at least until the next frame, even one of zero seconds.
    if (now.frame <= r.wait.frame) return false;
    switch (r.wait.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::Frame:
            return true;
        case WaitState::Kind::Time:
            return (r.wait.mode == TimeMode::Realtime ? now.real : now.game) + kTimeEpsilon >=
                   r.wait.until;
        case WaitState::Kind::Until:
            return r.wait.predicate && r.wait.predicate();
        case WaitState::Kind::Sequence:
            // An id that is no longer in the list also counts as ended, so waiting on a finished
            // sequence does not hang.
            return !IsRunning({r.wait.awaited});
    }
    return true;
}

void Scheduler::StepSequences() {
    // Runners started during this step already ran to their first wait.
    const size_t count = runners_.size();
    if (count == 0) return;
    // Read once, so every sequence in this step is judged by the same times.
    const StepClock now{Time::frameCount(), Time::time(), Time::unscaledTime()};
    for (size_t i = 0; i < count; ++i) {
        SequenceRunner& r = *runners_[i];
        if (r.done) continue;
        Component* owner = r.owner.get();
        // An inactive owner ends its sequences for good; they are not paused and do not resume
        // when it is shown again.
        if (!owner || owner->gameObject().destroyPending() ||
            !owner->gameObject().activeInHierarchy()) {
            Stop({r.id});
            continue;
        }
        if (IsDue(r, now)) Resume(r);
    }
    Reap();
}

void Scheduler::Reap() {
    std::erase_if(runners_, [](const auto& r) { return r->done && !r->running; });
}

CallHandle Scheduler::Call(Object& owner, double seconds, std::function<void()> fn, TimeMode mode,
                           double interval) {
    DelayedCall call{
        nextId_++, &owner, std::move(fn),     Time::Now(mode == TimeMode::Realtime) + seconds,
        interval,  mode,   Time::frameCount()};
    calls_.push_back(std::move(call));
    return {calls_.back().id};
}

void Scheduler::Cancel(CallHandle handle) {
    // Marked, not erased, because a callback may cancel calls while StepCalls is going through the
    // list.
    for (auto& c : calls_)
        if (c.id == handle.id) c.cancelled = true;
}

void Scheduler::CancelAllOwnedBy(const Object& owner) {
    for (auto& c : calls_)
        if (c.owner.get() == &owner) c.cancelled = true;
}

bool Scheduler::IsPending(CallHandle handle) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return c.id == handle.id && !c.cancelled && c.owner;
    });
}

void Scheduler::StepCalls() {
    const size_t count = calls_.size();
    if (count == 0) return;
    const StepClock clock{Time::frameCount(), Time::time(), Time::unscaledTime()};
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& c = calls_[i];
        if (c.cancelled || !c.owner) {
            c.cancelled = true;
            continue;
        }
        // A call does not run in the frame that made it, even with a delay of 0.
        if (clock.frame <= c.createdFrame) continue;
        double now = c.mode == TimeMode::Realtime ? clock.real : clock.game;
        if (now + kTimeEpsilon < c.due) continue;
        if (c.interval > 0) {
            // Counted from the due time, not from now, so lateness does not add up: due at 1.0
            // with interval 0.5 and run at 1.02, it is next due at 1.5.
            c.due += c.interval;
        } else {
            // Marked before the function runs, since `c` may dangle afterwards; inside its own
            // callback a one-time call is no longer pending.
            c.cancelled = true;
        }
        // The call may add calls (reallocating calls_): run a copy.
        auto fn = c.fn;
        fn();
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

}  // namespace engine
