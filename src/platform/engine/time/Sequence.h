/// @file Sequence.h
/// Timed sequences: C++20 coroutines run by the engine's game loop.
///
///   Sequence Blink() {
///       co_await Wait(0.4);          // game time, stretches with the time scale
///       co_await WaitRealtime(1.0);  // real time, ignores the time scale
///       co_await NextFrame();
///       co_await FadeOut();          // another sequence, run inline to its end
///   }
///   StartSequence(Blink());          // on a Component; dies with it
///
/// A sequence runs synchronously from StartSequence to its first wait; every
/// wait lasts at least until the next frame. Sequences resume after the
/// frame's Update calls, in the order they were started.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

enum class TimeMode { Game, Realtime };

struct SequenceRunner;

/// Identifies a started sequence; 0 means none (e.g. refused start).
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceRunner* runner = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a Sequence runs it inline and resumes the caller when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_{};
};

/// What a suspended sequence is waiting for.
struct WaitState {
    enum class Kind { None, Time, Frame, Until, Sequence };
    Kind kind = Kind::None;
    TimeMode mode = TimeMode::Game;
    double until = 0;
    std::uint64_t frame = 0;
    std::function<bool()> predicate;
    std::uint64_t awaited = 0;
};

namespace detail {
void Suspend(Sequence::Handle h, WaitState state);
}

/// Awaitable that records its wait on the running sequence.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { detail::Suspend(h, std::move(state)); }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled by the time scale).
WaitAwaiter Wait(double seconds);
/// Waits `seconds` of real time (not scaled).
WaitAwaiter WaitRealtime(double seconds);
/// Waits in the given time mode.
WaitAwaiter WaitFor(double seconds, TimeMode mode);
/// Resumes on the next frame.
WaitAwaiter NextFrame();
/// Resumes on the first frame where `predicate` is true (checked once a frame).
WaitAwaiter WaitUntil(std::function<bool()> predicate);
/// Resumes once another started sequence has ended (or was stopped).
WaitAwaiter WaitForSequence(SequenceHandle other);

}  // namespace engine
