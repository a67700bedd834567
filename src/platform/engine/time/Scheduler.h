/// @file Scheduler.h
/// Runs the engine's timed sequences and delayed calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/time/Sequence.h"

namespace engine {

class Component;
class GameObject;

struct SequenceRunner {
    std::uint64_t id = 0;
    Ref<Component> owner;
    Sequence::Handle root{};
    std::coroutine_handle<> current{};
    WaitState wait;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

/// Identifies a delayed call; 0 means none.
struct CallHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Sequences and delayed calls, each owned by an object and ended with it.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAllOwnedBy(const Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    int RunningCount() const;

    /// Runs `fn` once after `seconds`; with interval > 0 it then repeats.
    CallHandle Call(Object& owner, double seconds, std::function<void()> fn, TimeMode mode,
                    double interval = -1);
    void Cancel(CallHandle handle);
    void CancelAllOwnedBy(const Object& owner);
    bool IsPending(CallHandle handle) const;

    /// Resumes due sequences (once per frame, after Update).
    void StepSequences();
    /// Runs due delayed calls.
    void StepCalls();

    /// Drops everything (engine shutdown).
    void Clear();

private:
    struct DelayedCall {
        std::uint64_t id;
        Ref<Object> owner;
        std::function<void()> fn;
        double due;
        double interval;
        TimeMode mode;
        std::uint64_t createdFrame;
        bool cancelled = false;
    };

    /// The clock as a step reads it: it stands still while the step runs.
    struct StepClock {
        std::uint64_t frame;
        double game;
        double real;
    };
    void Resume(SequenceRunner& runner);
    bool IsDue(const SequenceRunner& runner, const StepClock& now) const;
    void Reap();

    std::vector<std::unique_ptr<SequenceRunner>> runners_;
    std::vector<DelayedCall> calls_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
