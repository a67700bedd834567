/// @file TweenSequence.h
/// Timelines of tweens and callbacks that play, loop and die as one tween.
#pragma once

#include "platform/engine/tween/TweenHandle.h"

namespace engine {

/// A timeline. Tweens added to it leave the manager and are owned and played
/// by the sequence: their own time mode and pausing no longer apply, they
/// cannot be killed on their own, and an endless loop inside counts as one
/// round. Configure a tween (delay, loops) before adding it; its length is
/// fixed when it is added. The timeline is fixed once the sequence starts;
/// later additions are refused (logged).
///
/// Nested tweens read their start values when the playhead first reaches
/// them. A nested tween whose target is destroyed drops out silently while
/// the rest plays on; the sequence itself dies with its owner.
///
/// Callbacks (AppendCallback, and the OnComplete / OnStepComplete of nested
/// tweens) run while the playhead moves forwards; a callback at time 0 runs
/// at the start of every forward round. The way back of a Yoyo round only
/// replays values. A sequence eases Linear unless told otherwise; an ease
/// remaps the timeline and is held within it (no overshoot).
class TweenSequence : public BasicTween<TweenSequence> {
public:
    using BasicTween<TweenSequence>::BasicTween;
    TweenSequence() = default;
    /// For code that keeps sequences and tweens in the same field.
    operator Tween() const { return Tween(core_); }  // NOLINT: implicit by design

    /// Adds `tween` at the current end of the timeline.
    TweenSequence& Append(const TweenHandle& tween);
    /// Adds `tween` at the start time of the tween added last (Append,
    /// Prepend, Insert or Join), so both play together.
    TweenSequence& Join(const TweenHandle& tween);
    /// Adds `tween` at `atSeconds` on the timeline.
    TweenSequence& Insert(float atSeconds, const TweenHandle& tween);
    /// Shifts everything by the tween's length and adds it at 0.
    TweenSequence& Prepend(const TweenHandle& tween);
    /// Extends the end of the timeline by `seconds`.
    TweenSequence& AppendInterval(float seconds);
    /// Shifts everything by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    /// Calls `fn` at the current end of the timeline.
    TweenSequence& AppendCallback(TweenCallback fn);
    TweenSequence& InsertCallback(float atSeconds, TweenCallback fn);

private:
    bool CanEdit(const char* operation) const;
    bool Adopt(const TweenHandle& tween, double at, const char* operation);
};

/// An empty timeline owned by `owner`: it dies with `owner`.
TweenSequence NewSequence(Object& owner);

}  // namespace engine
