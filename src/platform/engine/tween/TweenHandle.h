/// @file TweenHandle.h
/// The handle game code keeps to a running tween: settings, callbacks, control.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/core/Object.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/tween/Easing.h"

namespace engine {

namespace detail {
struct TweenCore;
}

/// How a looping tween starts its next round.
enum class LoopType {
    Restart,  ///< jump back to the start value and play again
    Yoyo,     ///< play backwards to the start, then forwards again, …
};

using TweenCallback = std::function<void()>;

/// Untyped part of every tween handle. A handle is a cheap shared reference:
/// copies control the same tween, and a handle may outlive its tween (every
/// call on a finished or killed tween, or on an empty handle, does nothing).
class TweenHandle {
public:
    TweenHandle() = default;

    /// Alive: not yet completed, not killed, and its target still exists.
    bool IsActive() const;
    /// Alive and not paused (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    /// Ran to its end (stays true after the tween is gone).
    bool IsComplete() const;
    /// True when the handle refers to a tween at all (alive or not).
    explicit operator bool() const { return core_ != nullptr; }

    /// Stops the tween where it is and runs OnKill; with `complete` it first
    /// jumps to the end and runs OnComplete. A tween inside a sequence is
    /// controlled by its sequence and refuses (logged).
    void Kill(bool complete = false);
    /// Jumps to the end values, runs OnComplete (and OnKill) and ends the
    /// tween. An endless loop completes at the end of its current round.
    void Complete();
    void Pause();
    void Play();

    /// Length of one round in seconds (a sequence: its timeline).
    float Duration() const;
    /// Seconds played since the start (after the delay), across rounds.
    float Elapsed() const;

    /// Awaitable for timed sequences: `co_await tween.WaitForCompletion();`
    /// resumes once the tween has ended in any way.
    WaitAwaiter WaitForCompletion() const;

    bool operator==(const TweenHandle& other) const { return core_ == other.core_; }

    // For the engine's tween code; game code never needs these.
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    void DoSetEase(Ease ease);
    void DoSetEase(std::string_view name);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetTimeMode(TimeMode mode);
    void DoSetId(std::string id);
    void DoSetTarget(Object& target);
    enum class Hook { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Hook hook, TweenCallback fn);

    std::shared_ptr<detail::TweenCore> core_;
};

/// Fluent settings shared by Tween and TweenSequence; each returns the handle
/// so calls chain: `DOMove(t, end, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f)`.
/// Settings made after a tween has started apply from then on, except the
/// delay, which is fixed once it has started.
template <class Self>
class BasicTween : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return self();
    }
    /// By name ("OutBack"); an unknown name is logged and leaves the ease as is.
    Self& SetEase(std::string_view name) {
        DoSetEase(name);
        return self();
    }
    /// Waits `seconds` (in the tween's own time) before starting; start values
    /// are captured when the delay is over.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    /// Plays `loops` times in all (-1: endlessly).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    /// true: runs on real time, ignoring the time scale (game time otherwise).
    Self& SetUpdate(bool realtime) {
        DoSetTimeMode(realtime ? TimeMode::Realtime : TimeMode::Game);
        return self();
    }
    Self& SetUpdate(TimeMode mode) {
        DoSetTimeMode(mode);
        return self();
    }
    /// Tags the tween for Tweens::KillById.
    Self& SetId(std::string id) {
        DoSetId(std::move(id));
        return self();
    }
    /// The object the tween dies with (and is killed by Tweens::Kill(target)).
    Self& SetTarget(Object& target) {
        DoSetTarget(target);
        return self();
    }

    /// Once, when the delay is over and the start values were captured.
    Self& OnStart(TweenCallback fn) {
        DoSetCallback(Hook::Start, std::move(fn));
        return self();
    }
    /// After every frame's new values were applied.
    Self& OnUpdate(TweenCallback fn) {
        DoSetCallback(Hook::Update, std::move(fn));
        return self();
    }
    /// At the end of every round of a looping tween (the last included).
    Self& OnStepComplete(TweenCallback fn) {
        DoSetCallback(Hook::StepComplete, std::move(fn));
        return self();
    }
    /// Once, when the last round ends (or on Complete()).
    Self& OnComplete(TweenCallback fn) {
        DoSetCallback(Hook::Complete, std::move(fn));
        return self();
    }
    /// When the tween ends by completing or by Kill, never when its target
    /// is destroyed or the engine shuts down.
    Self& OnKill(TweenCallback fn) {
        DoSetCallback(Hook::Kill, std::move(fn));
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

/// A tween or delayed call (see Tween.h for how to make one).
class Tween : public BasicTween<Tween> {
public:
    using BasicTween<Tween>::BasicTween;
    Tween() = default;
};

}  // namespace engine
