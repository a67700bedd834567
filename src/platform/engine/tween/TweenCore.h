/// @file TweenCore.h
/// Internal state of a tween and the pieces the tween factories plug in.
/// Only the engine's Tween*.cpp files include this.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/tween/TweenHandle.h"

namespace engine::detail {

/// What a tween animates: captures its start when the tween starts and applies
/// eased progress (0 = start, 1 = end; overshooting eases go beyond).
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
};

inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Mix(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

/// Unclamped (overshooting eases go past the ends) but exact at both ends, so
/// a finished tween sits on its end value bit for bit.
template <class T>
T LerpExact(const T& from, const T& to, float t) {
    if (t == 0.f) return from;
    if (t == 1.f) return to;
    return Mix(from, to, t);
}

struct TweenCore;

/// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double at = 0;
    double span = 0;  ///< delay + all rounds of the nested tween
    std::shared_ptr<TweenCore> tween;
    TweenCallback callback;
};

struct TweenCore {
    // Read by every frame of every tween: kept together at the front.
    bool alive = true;
    bool started = false;
    bool paused = false;
    bool completed = false;
    bool inert = false;           ///< nested tween whose target died: skipped from then on
    bool sweepFromStart = false;  ///< sequences: next sweep fires the callbacks at 0
    bool isSequence = false;
    bool plain = false;    ///< one round of its own with a length: see Replan
    bool running = false;  ///< plain, alive, on its own, started, not paused: see Replan
    Ease ease = Ease::OutQuad;
    TimeMode timeMode = TimeMode::Game;
    LoopType loopType = LoopType::Restart;
    int loops = 1;                ///< rounds in all; -1 endless
    TweenCore* parent = nullptr;  ///< owning sequence; only followed while this one is alive
    std::uint64_t createdFrame = 0;
    double duration = 0;  ///< one round (a sequence: its timeline)
    double delay = 0;
    double delayElapsed = 0;
    double elapsed = 0;   ///< since the start of the first round
    double playhead = 0;  ///< sequences: position on the own timeline
    Ref<Object> target;
    std::unique_ptr<TweenPlugin> plugin;  ///< null for delayed calls and sequences
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequences and tags.
    std::vector<SequenceItem> items;  ///< sequences: the timeline
    double lastInsertAt = 0;          ///< sequences: where Join puts the next tween
    std::string id;

    /// Keeps `plain` (loops == 1, not a sequence, a length) and `running`
    /// (plain, alive, no parent, started, not paused), read by every frame in
    /// place of the fields they stand for; called wherever one of them is set.
    void Replan() {
        plain = loops == 1 && !isSequence && duration > 0;
        running = plain && alive && !parent && started && !paused;
    }

    double FullDuration() const {
        if (loops == 1) return duration;  // duration * 1, without the multiplication
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    double Span() const { return delay + (loops < 0 ? duration : duration * loops); }
};

/// Moves whenever something may leave a tween for the manager to take out
/// in the middle of a frame: a death, a new tween, an adoption seen, and any
/// call into game code (callbacks, getters, setters may kill, adopt or
/// destroy anything). A frame of tweens that did not move it leaves nothing
/// to sweep.
inline thread_local std::uint64_t g_stirs = 0;
inline void Stir() {
    ++g_stirs;
}

/// Writes a field of its target straight (fades, colours, fill amounts):
/// what a getter and setter of that field would do, with no game code run.
/// The field lives in the target, and the tween only renders while the
/// target is alive.
template <class T>
class FieldPlugin final : public TweenPlugin {
public:
    FieldPlugin(T& field, T end) : field_(&field), end_(end) {}
    void Capture() override { start_ = *field_; }
    void Apply(float eased) override { *field_ = LerpExact(start_, end_, eased); }

private:
    T* field_;
    T start_{};
    T end_;
};

/// Creates a tween in the running engine's manager with the manager's default
/// ease; logs and returns null when no engine runs.
std::shared_ptr<TweenCore> Launch(Object& target, float duration,
                                  std::unique_ptr<TweenPlugin> plugin);

/// Ends a tween (and everything nested in it); runs OnKill when asked.
void Die(TweenCore& core, bool runOnKill);
/// Jumps a top-level tween to its end, runs its completion and ends it.
void Complete(TweenCore& core);

}  // namespace engine::detail
