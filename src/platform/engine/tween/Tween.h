/// @file Tween.h
/// Tweens: animated changes of a value over time, with easing, delays, loops,
/// callbacks and sequences. Include this one header to use them.
///
/// Making a tween:
///   DOMove(go->transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
///   Tweens::Value(*this, 0, target, 0.5f, [this](int v) { label->SetText(std::to_string(v)); });
///   NewSequence(*this).Append(a).Join(b).AppendInterval(0.2f).AppendCallback(fn);
///
/// Rules every tween follows:
///  - Time: game time (stretched by the time scale) unless SetUpdate(true).
///    A tween made during a frame starts moving on the next frame, and it
///    reaches its end on the frame on which its duration has passed.
///  - Start values are read when the tween starts (after its delay), so the
///    object may still be moved or re-parented right after the call.
///  - Every tween has a target object it dies with: transform tweens die with
///    the transform's GameObject, To/Value/DelayedCall/sequences with the
///    object passed in. When the target is destroyed the tween stops silently:
///    no OnComplete, no OnKill, nothing touches the dead object. Kill() and
///    completion do run OnKill. Engine shutdown (TweenManager::Clear) runs
///    nothing either.
///  - Callbacks may start, kill or complete any tween, their own included.
///  - Default ease OutQuad (Tweens::SetDefaultEase); sequences, shakes and
///    punches use Linear.
///
/// Building new tweens on `To` (fade, colour, fill amount, anchored
/// position…): target the component whose value changes, so the tween dies
/// with it and Tweens::Kill(component) finds it, and read the value in the
/// getter (called once, when the tween starts):
///
///   Tween DOFade(Image& image, float alpha, float duration) {
///       return Tweens::To(image, [&image] { return image.color().a; },
///                         [&image](float a) { image.SetAlpha(a); }, alpha, duration);
///   }
///
/// The getter and setter are only called while the target is alive, so
/// capturing the target by reference is safe. Tweens::Shake / Tweens::Punch do
/// the same for shaking any Vector2 / Vector3 value.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/tween/Easing.h"
#include "platform/engine/tween/TweenHandle.h"
#include "platform/engine/tween/TweenSequence.h"
#include "platform/engine/tween/TweenShake.h"
#include "platform/engine/tween/TweenTransform.h"

namespace engine {

/// Runs every live tween once a frame (after delayed calls, before
/// LateUpdate), in the order they were made.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Engine frame hook: gameDelta is scaled, realDelta is not.
    void Update(double gameDelta, double realDelta);
    /// Kills everything without callbacks (engine shutdown).
    void Clear();

    /// Starts running a new tween (called by the tween factories).
    void Add(std::shared_ptr<detail::TweenCore> core);
    /// Kills the tweens targeting `target` (not tweens nested in sequences);
    /// returns how many.
    int Kill(const Object& target, bool complete);
    int KillById(std::string_view id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target) const;
    /// Live top-level tweens and sequences.
    int ActiveCount() const;

    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

private:
    template <class Pred>
    int KillWhere(Pred pred, bool complete);
    void Sweep();

    std::vector<std::shared_ptr<detail::TweenCore>> active_;
    std::vector<std::shared_ptr<detail::TweenCore>> graveyard_;  ///< reused each frame
    bool updating_ = false;
    Ease defaultEase_ = Ease::OutQuad;
};

/// Generic tweens and tween-wide operations on the running engine. Every
/// factory logs and returns an empty handle when no engine runs.
class Tweens {
public:
    /// Tweens any value through a getter (read once, at the start) and a
    /// setter (every frame) from its start value to `end`.
    static Tween To(Object& target, std::function<float()> getter,
                    std::function<void(float)> setter, float end, float duration);
    static Tween To(Object& target, std::function<Vector2()> getter,
                    std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(Object& target, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(Object& target, std::function<Color()> getter,
                    std::function<void(Color)> setter, Color end, float duration);

    /// Counts from `from` to `to`, calling `onUpdate` with each frame's value.
    static Tween Value(Object& owner, float from, float to, float duration,
                       std::function<void(float)> onUpdate);
    /// Integer counter (counting-up texts): values are rounded to the nearest
    /// integer and the last one is exactly `to`.
    static Tween Value(Object& owner, int from, int to, float duration,
                       std::function<void(int)> onUpdate);

    /// Calls `fn` once after `seconds` — on real time by default, like the
    /// engine's other delayed calls; TimeMode::Game follows the time scale.
    static Tween DelayedCall(Object& owner, float seconds, TweenCallback fn,
                             TimeMode mode = TimeMode::Realtime);

    /// Shakes a value around its start for `duration` (see TweenShake.h).
    static Tween Shake(Object& target, std::function<Vector3()> getter,
                       std::function<void(Vector3)> setter, float duration, Vector3 strength,
                       int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static Tween Shake(Object& target, std::function<Vector2()> getter,
                       std::function<void(Vector2)> setter, float duration, Vector2 strength,
                       int vibrato = 10, float randomness = 90, bool fadeOut = true);
    /// Punches a value towards `punch` and springs back (see TweenShake.h).
    static Tween Punch(Object& target, std::function<Vector3()> getter,
                       std::function<void(Vector3)> setter, Vector3 punch, float duration,
                       int vibrato = 10, float elasticity = 1);
    static Tween Punch(Object& target, std::function<Vector2()> getter,
                       std::function<void(Vector2)> setter, Vector2 punch, float duration,
                       int vibrato = 10, float elasticity = 1);

    /// An empty timeline owned by `owner` (see TweenSequence.h).
    static TweenSequence NewSequence(Object& owner);

    /// Kills every tween targeting `target`; with `complete` they first jump
    /// to their end. Returns how many were killed.
    static int Kill(const Object& target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
    static int ActiveCount();

    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
};

/// Short forms for value tweens and delayed calls.
class DOVirtual {
public:
    static Tween Float(Object& owner, float from, float to, float duration,
                       std::function<void(float)> onUpdate) {
        return Tweens::Value(owner, from, to, duration, std::move(onUpdate));
    }
    static Tween Int(Object& owner, int from, int to, float duration,
                     std::function<void(int)> onUpdate) {
        return Tweens::Value(owner, from, to, duration, std::move(onUpdate));
    }
    /// Real time unless `realtime` is false.
    static Tween DelayedCall(Object& owner, float seconds, TweenCallback fn, bool realtime = true) {
        return Tweens::DelayedCall(owner, seconds, std::move(fn),
                                   realtime ? TimeMode::Realtime : TimeMode::Game);
    }
};

/// Kills every tween targeting `target` (see Tweens::Kill).
inline int DOKill(const Object& target, bool complete = false) {
    return Tweens::Kill(target, complete);
}

}  // namespace engine
