/// @file Tween.cpp
/// The tween clock: delays, rounds, sequences' timelines, callbacks, deaths.
#include "platform/engine/tween/Tween.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/tween/TweenCore.h"

namespace engine {
namespace detail {
namespace {

// Frame times are sums of doubles; a tween due "at 0.5 s" must not miss the
// frame that lands on 0.49999999999999994.
constexpr double kTimeEpsilon = 1e-7;

void RenderTo(TweenCore& c, double to, bool forward);
void RenderForward(TweenCore& c, double to);

void FireSet(TweenCallback& slot) {
    // Run a moved-out copy: the callback may replace its own slot, kill its
    // tween or start others without pulling the function out from under us.
    TweenCallback fn = std::move(slot);
    slot = nullptr;
    Stir();
    fn();
    if (!slot) slot = std::move(fn);
}

/// Most slots are empty: only a set one costs a call.
inline void Fire(TweenCallback& slot) {
    if (slot) FireSet(slot);
}

/// Evaluate, remembered for the last arguments seen: tweens started
/// together (the pieces of one flight, flights thrown on the same frame) ask
/// for the same eased value over and over. The curve is a pure function of
/// its arguments, so a remembered value is the one it would give.
float EaseAt(Ease ease, float t) {
    // A table per curve, keyed by the progress's bits. Every entry starts
    // out as progress 0, which every curve eases to 0: an entry never written
    // is a right one too. One table for the process, like the manager's
    // list: tweens run on the thread of the one running engine. Its pages
    // stay untouched (and out of memory) for the curves no tween uses.
    struct Entry {
        std::uint32_t bits = 0;
        float value = 0;
    };
    static std::array<std::array<Entry, 512>, kEaseCount> remembered{};
    const auto curve = static_cast<std::size_t>(ease);
    if (curve >= remembered.size()) return Evaluate(ease, t);
    const auto bits = std::bit_cast<std::uint32_t>(t);
    Entry& entry = remembered[curve][(bits * 2654435761u) >> 23];
    if (entry.bits != bits) entry = {bits, Evaluate(ease, t)};
    return entry.value;
}

void Start(TweenCore& c) {
    c.started = true;
    c.Replan();
    if (c.plugin) c.plugin->Capture();
    if (c.isSequence) {
        std::stable_sort(c.items.begin(), c.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
        c.sweepFromStart = true;
    }
    Fire(c.onStart);
}

long long RoundOf(const TweenCore& c, double x) {
    // One round (most tweens): the clamp below would give 0 whatever x is.
    if (c.duration <= 0 || c.loops == 1) return 0;
    auto round = static_cast<long long>(std::floor(x / c.duration + 1e-9));
    if (c.loops > 0 && round >= c.loops) round = c.loops - 1;
    return std::max(round, 0LL);
}

bool IsForwardRound(const TweenCore& c, long long round) {
    return c.loopType == LoopType::Restart || round % 2 == 0;
}

void RenderNested(TweenCore& c, double pos, bool forward) {
    if (!c.alive || c.inert) return;
    if (!c.target) {
        c.inert = true;  // its object is gone: the rest of the timeline plays on without it
        return;
    }
    if (!forward) c.completed = false;
    double local = pos - c.delay;
    if (local + kTimeEpsilon >= c.FullDuration()) local = c.FullDuration();
    if (!c.started) {
        if (!forward || local < -kTimeEpsilon) return;
        Start(c);
        if (!c.alive) return;
    }
    if (forward) {
        RenderForward(c, std::max(0.0, local));
    } else {
        RenderTo(c, std::max(0.0, local), false);
    }
}

/// Moves a sequence's playhead to `pos`, rendering the nested tweens it
/// passes and firing the callbacks it crosses going forwards.
void Sweep(TweenCore& s, double pos) {
    const double from = s.sweepFromStart ? -1.0 : s.playhead;
    s.sweepFromStart = false;
    s.playhead = pos;
    if (pos >= from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            SequenceItem& item = s.items[i];
            const double begin = item.at - kTimeEpsilon;
            if (!item.tween) {
                if (from < begin && begin <= pos) Fire(item.callback);
            } else if (pos >= begin && from < begin + item.span) {
                RenderNested(*item.tween, std::clamp(pos - item.at, 0.0, item.span), true);
            }
            if (!s.alive) return;
        }
    } else {
        // Backwards: later tweens first, so the earliest one's values win.
        for (size_t i = s.items.size(); i-- > 0;) {
            SequenceItem& item = s.items[i];
            if (!item.tween || !item.tween->started) continue;
            if (from > item.at - kTimeEpsilon && pos <= item.at + item.span + kTimeEpsilon)
                RenderNested(*item.tween, std::clamp(pos - item.at, 0.0, item.span), false);
            if (!s.alive) return;
        }
    }
}

void PlayRound(TweenCore& c, long long round, double local) {
    const bool forward = IsForwardRound(c, round);
    if (c.isSequence) {
        // Timeline positions stay in double so callbacks land on their frame.
        double t = c.duration > 0 ? std::clamp(local, 0.0, c.duration) : 0.0;
        if (c.ease != Ease::Linear && c.duration > 0) {
            double u = Evaluate(c.ease, static_cast<float>(t / c.duration));
            t = std::clamp(u, 0.0, 1.0) * c.duration;
            if (local >= c.duration) t = c.duration;
        }
        Sweep(c, forward ? t : c.duration - t);
        return;
    }
    float t = c.duration > 0 ? static_cast<float>(std::clamp(local / c.duration, 0.0, 1.0)) : 1.f;
    if (!forward) t = 1.f - t;
    if (c.plugin) c.plugin->Apply(EaseAt(c.ease, t));
}

/// Sequences: the start of a new round. Restart rounds rewind the timeline
/// so every nested tween shows its start again.
void BeginRound(TweenCore& c, long long round) {
    if (!c.isSequence) return;
    if (c.loopType == LoopType::Restart) Sweep(c, 0.0);
    if (IsForwardRound(c, round)) c.sweepFromStart = true;
}

void FinishIfDone(TweenCore& c, double to, bool forward) {
    if (!forward || c.completed || to < c.FullDuration()) return;
    c.completed = true;
    Fire(c.onStepComplete);
    if (!c.alive) return;
    Fire(c.onComplete);
}

/// Moves a tween's clock (time since its first round began) to `to`.
void RenderTo(TweenCore& c, double to, bool forward) {
    const double full = c.FullDuration();
    to = std::clamp(to, 0.0, full);
    const double from = c.elapsed;
    c.elapsed = to;
    if (to < full) c.completed = false;
    if (c.duration <= 0) {
        PlayRound(c, 0, 0);
        if (!c.alive) return;
        Fire(c.onUpdate);
        if (c.alive) FinishIfDone(c, full, forward);
        return;
    }
    const long long last = RoundOf(c, to);
    if (to >= from) {
        for (long long round = RoundOf(c, from); round < last; ++round) {
            PlayRound(c, round, c.duration);
            if (!c.alive) return;
            if (forward) {
                Fire(c.onStepComplete);
                if (!c.alive) return;
            }
            BeginRound(c, round + 1);
            if (!c.alive) return;
        }
    }
    PlayRound(c, last, to - static_cast<double>(last) * c.duration);
    if (!c.alive) return;
    Fire(c.onUpdate);
    if (c.alive) FinishIfDone(c, to, forward);
}

/// A tween of one round of its own (no timeline, a length): most tweens.
bool IsPlain(const TweenCore& c) {
    assert(c.plain == (c.loops == 1 && !c.isSequence && c.duration > 0));
    return c.plain;
}

/// A plain tween's values and OnUpdate at `to` in [0, duration] (or NaN, or
/// -0): PlayRound's clamp of to / duration to [0, 1] gives back what it is
/// given there. Returns whether the tween is still alive.
inline bool ShowPlain(TweenCore& c, double to) {
    const float t = static_cast<float>(to / c.duration);
    if (c.plugin) c.plugin->Apply(EaseAt(c.ease, t));
    if (!c.alive) return false;
    Fire(c.onUpdate);
    return c.alive;
}

/// RenderTo going forwards for a plain tween, where the round maths is a
/// no-op (the round is 0, it starts at 0 and runs forwards). The values and
/// the callbacks are those RenderTo gives, in its order, from the same
/// operations. Every caller has already brought `to` down to the full
/// length where it was past it (or `to` is NaN), so RenderTo's clamp to
/// [0, full] only has its lower end left to do.
inline void RenderPlain(TweenCore& c, double to) {
    const double full = c.duration;  // duration * 1 round
    assert(!(to > full));
    to = to < 0.0 ? 0.0 : to;  // std::clamp(to, 0.0, full) for such a `to`
    c.elapsed = to;
    if (to < full) c.completed = false;
    // Short of its length it is short of its full length, whatever rounds a
    // callback gave it since (a plain tween's length never changes, and more
    // rounds only make the full length longer): FinishIfDone would return.
    if (ShowPlain(c, to) && !(to < full)) FinishIfDone(c, to, true);
}

/// RenderTo(c, to, true), the short way where it can.
void RenderForward(TweenCore& c, double to) {
    if (IsPlain(c)) {
        // `to` was snapped before the tween's start, whose callback may have
        // cut its rounds: the upper end of the clamp, as std::clamp does it.
        RenderPlain(c, std::min(to, c.duration));
    } else {
        RenderTo(c, to, true);
    }
}

void Release(TweenCore& c) {
    // Move everything out first: destroying a callback may drop the last
    // handle to another tween, whose own release must not touch ours.
    auto items = std::move(c.items);
    c.items.clear();
    auto plugin = std::move(c.plugin);
    TweenCallback callbacks[] = {std::move(c.onStart), std::move(c.onUpdate),
                                 std::move(c.onStepComplete), std::move(c.onComplete),
                                 std::move(c.onKill)};
    c.onStart = c.onUpdate = c.onStepComplete = c.onComplete = c.onKill = nullptr;
    for (auto& item : items)
        if (item.tween) Release(*item.tween);
}

/// A frame of a running tween (see TweenCore::Replan): what Advance below
/// does for one, without the checks such a tween passes or the ones known to
/// pass on the way.
inline void AdvanceRunning(TweenCore& c, double gameDelta, double realDelta, std::uint64_t frame) {
    if (!c.target) {
        Die(c, false);
        return;
    }
    if (c.createdFrame == frame) return;
    const double dt = c.timeMode == TimeMode::Realtime ? realDelta : gameDelta;
    double to = c.elapsed + dt;
    if (to + kTimeEpsilon < c.duration) {
        // Short of its end (and not NaN): RenderPlain where both its tests
        // against the length are known to pass.
        to = to < 0.0 ? 0.0 : to;
        c.elapsed = to;
        c.completed = false;
        // Only a completion marks a tween completed, and every completion
        // ends it: one still alive here is not completed.
        if (ShowPlain(c, to)) assert(!c.completed);
        return;
    }
    // At its end (or NaN): as Advance goes on for a plain tween.
    if (to + kTimeEpsilon >= c.duration) to = c.duration;
    RenderPlain(c, to);
    if (c.alive && c.completed) Die(c, true);
}

/// One frame of a top-level tween.
void Advance(TweenCore& c, double gameDelta, double realDelta, std::uint64_t frame) {
    assert(c.running == (c.plain && c.alive && !c.parent && c.started && !c.paused));
    if (c.running) return AdvanceRunning(c, gameDelta, realDelta, frame);
    if (!c.alive || c.parent) {
        Stir();  // the sweep takes it out
        return;
    }
    if (!c.target) {
        Die(c, false);
        return;
    }
    if (c.paused || c.createdFrame == frame) return;
    double dt = c.timeMode == TimeMode::Realtime ? realDelta : gameDelta;
    if (!c.started) {
        c.delayElapsed += dt;
        if (c.delayElapsed + kTimeEpsilon < c.delay) return;
        dt = std::max(0.0, c.delayElapsed - c.delay);
        c.delayElapsed = c.delay;
        Start(c);
        if (!c.alive) return;
    }
    const bool plain = IsPlain(c);
    const double full = plain ? c.duration : c.FullDuration();
    double to = c.elapsed + dt;
    if (to + kTimeEpsilon >= full) to = full;
    if (plain) {
        RenderPlain(c, to);
    } else {
        RenderTo(c, to, true);
    }
    if (c.alive && c.completed) Die(c, true);
}

}  // namespace

void Die(TweenCore& c, bool runOnKill) {
    if (!c.alive) return;
    c.alive = false;
    c.running = false;
    Stir();
    for (auto& item : c.items)
        if (item.tween) Die(*item.tween, false);
    if (runOnKill) Fire(c.onKill);
}

void Complete(TweenCore& c) {
    if (!c.alive || c.parent || c.completed) return;
    if (!c.target) {
        Die(c, false);
        return;
    }
    if (!c.started) {
        c.delayElapsed = c.delay;
        Start(c);
        if (!c.alive) return;
    }
    // An endless loop ends with the round it is in.
    if (c.loops < 0) {
        c.loops = static_cast<int>(std::min<long long>(RoundOf(c, c.elapsed) + 1, 1 << 30));
        c.Replan();
    }
    RenderForward(c, c.FullDuration());
    if (c.alive) Die(c, true);
}

std::shared_ptr<TweenCore> Launch(Object& target, float duration,
                                  std::unique_ptr<TweenPlugin> plugin) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Error("Tween: no engine is running, tween not started");
        return nullptr;
    }
    auto core = std::make_shared<TweenCore>();
    core->target = &target;
    core->plugin = std::move(plugin);
    core->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
    core->ease = engine->tweens().defaultEase();
    core->createdFrame = engine->time().frameCount;
    core->Replan();
    engine->tweens().Add(core);
    return core;
}

}  // namespace detail

// Handle ---------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    return core_ && core_->alive && core_->target;
}

bool TweenHandle::IsPlaying() const {
    if (!IsActive()) return false;
    for (const detail::TweenCore* c = core_.get(); c; c = c->parent)
        if (c->paused) return false;
    return true;
}

bool TweenHandle::IsComplete() const {
    return core_ && core_->completed;
}

void TweenHandle::Kill(bool complete) {
    auto core = core_;  // the callbacks may reset this very handle
    if (!core || !core->alive) return;
    if (core->parent) {
        Log::Warning("Tween: a tween inside a sequence cannot be killed on its own");
        return;
    }
    if (complete) detail::Complete(*core);
    detail::Die(*core, true);
}

void TweenHandle::Complete() {
    auto core = core_;
    if (!core || !core->alive) return;
    if (core->parent) {
        Log::Warning("Tween: a tween inside a sequence cannot be completed on its own");
        return;
    }
    detail::Complete(*core);
}

void TweenHandle::Pause() {
    if (core_ && !core_->parent) {
        core_->paused = true;
        core_->Replan();
    }
}

void TweenHandle::Play() {
    if (core_ && !core_->parent) {
        core_->paused = false;
        core_->Replan();
    }
}

float TweenHandle::Duration() const {
    return core_ ? static_cast<float>(core_->duration) : 0.f;
}

float TweenHandle::Elapsed() const {
    return core_ ? static_cast<float>(core_->elapsed) : 0.f;
}

WaitAwaiter TweenHandle::WaitForCompletion() const {
    std::weak_ptr<detail::TweenCore> weak = core_;
    return WaitUntil([weak] {
        auto core = weak.lock();
        return !core || !core->alive || !core->target;
    });
}

void TweenHandle::DoSetEase(Ease ease) {
    if (core_) core_->ease = ease;
}

void TweenHandle::DoSetEase(std::string_view name) {
    if (!core_) return;
    if (auto ease = EaseFromName(name)) {
        core_->ease = *ease;
    } else {
        Log::Warning("Tween: unknown ease \"" + std::string(name) + "\"");
    }
}

void TweenHandle::DoSetDelay(float seconds) {
    if (core_ && !core_->started && std::isfinite(seconds)) core_->delay = std::max(0.f, seconds);
}

void TweenHandle::DoSetLoops(int loops, LoopType type) {
    if (!core_) return;
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
    core_->Replan();
}

void TweenHandle::DoSetTimeMode(TimeMode mode) {
    if (core_) core_->timeMode = mode;
}

void TweenHandle::DoSetId(std::string id) {
    if (core_) core_->id = std::move(id);
}

void TweenHandle::DoSetTarget(Object& target) {
    if (core_ && core_->alive) core_->target = &target;
}

void TweenHandle::DoSetCallback(Hook hook, TweenCallback fn) {
    // A dead tween never calls back; keeping the function could only keep
    // whatever it captured alive.
    if (!core_ || !core_->alive) return;
    switch (hook) {
        case Hook::Start:
            core_->onStart = std::move(fn);
            break;
        case Hook::Update:
            core_->onUpdate = std::move(fn);
            break;
        case Hook::StepComplete:
            core_->onStepComplete = std::move(fn);
            break;
        case Hook::Complete:
            core_->onComplete = std::move(fn);
            break;
        case Hook::Kill:
            core_->onKill = std::move(fn);
            break;
    }
}

// Manager --------------------------------------------------------------------

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() {
    Clear();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    if (!core) return;
    detail::Stir();
    active_.push_back(std::move(core));
}

void TweenManager::Update(double gameDelta, double realDelta) {
    Engine* engine = Engine::TryCurrent();
    const std::uint64_t frame = engine ? engine->time().frameCount : 0;
    updating_ = true;
    // Tweens started by callbacks during this loop are appended and wait for
    // the next frame.
    const size_t count = active_.size();
    const std::uint64_t stirs = detail::g_stirs;
    for (size_t i = 0; i < count; ++i) detail::Advance(*active_[i], gameDelta, realDelta, frame);
    updating_ = false;
    // Every tween was looked at above: one that was to be taken out, or
    // came to be, moved the count.
    if (detail::g_stirs != stirs) Sweep();
}

void TweenManager::Clear() {
    for (size_t i = 0; i < active_.size(); ++i) detail::Die(*active_[i], false);
    if (!updating_) Sweep();
}

void TweenManager::Sweep() {
    // Most frames nothing ends: find the first tween to take out, if any.
    const size_t size = active_.size();
    size_t keep = 0;
    while (keep < size) {
        const detail::TweenCore& c = *active_[keep];
        if (c.parent || !c.alive || !c.target) break;
        ++keep;
    }
    if (keep == size) return;
    for (size_t i = keep; i < active_.size(); ++i) {
        std::shared_ptr<detail::TweenCore>& c = active_[i];
        if (c->parent) {
            c.reset();  // adopted by a sequence, which owns it now
        } else if (!c->alive || !c->target) {
            detail::Die(*c, false);
            graveyard_.push_back(std::move(c));
        } else {
            if (keep != i) active_[keep] = std::move(c);
            ++keep;
        }
    }
    active_.resize(keep);
    for (size_t i = 0; i < graveyard_.size(); ++i) detail::Release(*graveyard_[i]);
    graveyard_.clear();
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> c = active_[i];
        if (!c->alive || c->parent || !c->target || !pred(*c)) continue;
        ++killed;
        if (complete) detail::Complete(*c);
        detail::Die(*c, true);
    }
    return killed;
}

int TweenManager::Kill(const Object& target, bool complete) {
    return KillWhere([&](const detail::TweenCore& c) { return c.target.get() == &target; },
                     complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    if (id.empty()) return 0;
    return KillWhere([&](const detail::TweenCore& c) { return c.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(active_.begin(), active_.end(), [&](const auto& c) {
        return c && c->alive && !c->parent && c->target.get() == &target;
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const auto& c) {
        return c && c->alive && !c->parent && c->target;
    }));
}

// Generic tweens ---------------------------------------------------------------

namespace {

TweenManager* Manager() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->tweens() : nullptr;
}

template <class T>
class ValuePlugin final : public detail::TweenPlugin {
public:
    ValuePlugin(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Capture() override {
        detail::Stir();
        if (get_) start_ = get_();
    }
    void Apply(float eased) override {
        detail::Stir();
        if (set_) set_(detail::LerpExact(start_, end_, eased));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

class FloatCounter final : public detail::TweenPlugin {
public:
    FloatCounter(float from, float to, std::function<void(float)> fn)
        : from_(from), to_(to), fn_(std::move(fn)) {}
    void Capture() override {}
    void Apply(float eased) override {
        detail::Stir();
        if (fn_) fn_(detail::LerpExact(from_, to_, eased));
    }

private:
    float from_, to_;
    std::function<void(float)> fn_;
};

class IntCounter final : public detail::TweenPlugin {
public:
    IntCounter(int from, int to, std::function<void(int)> fn)
        : from_(from), to_(to), fn_(std::move(fn)) {}
    void Capture() override {}
    void Apply(float eased) override {
        detail::Stir();
        if (!fn_) return;
        if (eased == 0.f) return fn_(from_);
        if (eased == 1.f) return fn_(to_);
        double v = from_ + (static_cast<double>(to_) - from_) * eased;
        fn_(static_cast<int>(std::llround(v)));
    }

private:
    int from_, to_;
    std::function<void(int)> fn_;
};

template <class T>
Tween MakeTo(Object& target, std::function<T()> getter, std::function<void(T)> setter, T end,
             float duration) {
    return Tween(detail::Launch(
        target, duration,
        std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), end)));
}

}  // namespace

Tween Tweens::To(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                 float end, float duration) {
    return MakeTo<float>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object& target, std::function<Vector2()> getter,
                 std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return MakeTo<Vector2>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object& target, std::function<Vector3()> getter,
                 std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return MakeTo<Vector3>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object& target, std::function<Color()> getter, std::function<void(Color)> setter,
                 Color end, float duration) {
    return MakeTo<Color>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Value(Object& owner, float from, float to, float duration,
                    std::function<void(float)> onUpdate) {
    return Tween(detail::Launch(owner, duration,
                                std::make_unique<FloatCounter>(from, to, std::move(onUpdate))));
}

Tween Tweens::Value(Object& owner, int from, int to, float duration,
                    std::function<void(int)> onUpdate) {
    return Tween(detail::Launch(owner, duration,
                                std::make_unique<IntCounter>(from, to, std::move(onUpdate))));
}

Tween Tweens::DelayedCall(Object& owner, float seconds, TweenCallback fn, TimeMode mode) {
    Tween call(detail::Launch(owner, seconds, nullptr));
    call.SetUpdate(mode).SetEase(Ease::Linear).OnComplete(std::move(fn));
    return call;
}

int Tweens::Kill(const Object& target, bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill(target, complete) : 0;
}

int Tweens::KillById(std::string_view id, bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillById(id, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object& target) {
    TweenManager* m = Manager();
    return m && m->IsTweening(target);
}

int Tweens::ActiveCount() {
    TweenManager* m = Manager();
    return m ? m->ActiveCount() : 0;
}

void Tweens::SetDefaultEase(Ease ease) {
    if (TweenManager* m = Manager()) m->SetDefaultEase(ease);
}

Ease Tweens::DefaultEase() {
    TweenManager* m = Manager();
    return m ? m->defaultEase() : Ease::OutQuad;
}

TweenSequence Tweens::NewSequence(Object& owner) {
    return engine::NewSequence(owner);
}

}  // namespace engine
