/// @file TweenShake.cpp
#include "platform/engine/tween/TweenShake.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/core/Random.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenCore.h"

namespace engine {

// Computes shake and punch offsets and plays them on any value reached through a getter and a
// setter. A shake draws its random keys once in Generate and At blends between them; a punch is a
// plain formula with nothing stored. The two plugins read the start value in Capture and write
// start plus offset in Apply, so Capture has to come first. The 2D overloads wrap their functions
// with Lift and go through the 3D ones.
void ShakeShape::Generate(float duration, Vector3 strength, int vibrato, float randomness,
                          bool fadeOut) {
    // One key per direction change: vibrato 10 over 0.5 s gives 5. The minimum of 2 leaves room
    // for one real offset before the closing zero, and keeps count - 1 from being 0 in the
    // division below.
    const int count = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    const float stray = std::clamp(randomness, 0.f, 180.f);
    keys_.assign(static_cast<size_t>(count), Vector3{});
    float angle = Random::Range(0.f, 360.f);
    // Stops before the last key, which keeps its zero from assign and brings the shake to rest.
    for (int k = 0; k + 1 < count; ++k) {
        // Half a turn points straight back; the stray widens that. With randomness 90 the step
        // lies between 90 and 270 degrees.
        if (k > 0) angle += 180.f + Random::Range(-stray, stray);
        float depth = Random::Range(-1.f, 1.f);
        // With 5 keys the factors are 1, 0.75, 0.5 and 0.25, and the fifth key is zero.
        float magnitude = fadeOut ? static_cast<float>(count - 1 - k) / (count - 1) : 1.f;
        Vector3 direction{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), depth};
        keys_[static_cast<size_t>(k)] = Vector3::Scale(direction, strength) * magnitude;
    }
}

Vector3 ShakeShape::At(float t) const {
    if (keys_.empty() || !(t > 0.f)) return {};
    if (t >= 1.f) return keys_.back();
    const float s = t * static_cast<float>(keys_.size());
    const auto i = std::min(static_cast<size_t>(s), keys_.size() - 1);
    Vector3 from = i == 0 ? Vector3{} : keys_[i - 1];
    return Vector3::Lerp(from, keys_[i], s - static_cast<float>(i));
}

Vector3 PunchOffset(Vector3 punch, float t, float duration, int vibrato, float elasticity) {
    if (!(t > 0.f) || t >= 1.f) return {};
    // Counts whole sine waves, at least one so that a short punch still swings. Vibrato 10 over
    // 0.5 s makes 5 waves; at t = 0.05 the first peaks, and the offset is 0.95 of the punch.
    const float swings = std::max(1.f, static_cast<float>(vibrato) * duration);
    float wave = std::sin(2.f * std::numbers::pi_v<float> * swings * t);
    if (wave < 0) wave *= std::clamp(elasticity, 0.f, 1.f);
    return punch * (wave * (1.f - t));
}

}  // namespace engine

// Shakes and punches of any value, for tweens built on getters and setters.

namespace engine {
namespace {

class ValueShake final : public detail::TweenPlugin {
public:
    ValueShake(std::function<Vector3()> get, std::function<void(Vector3)> set, float duration,
               Vector3 strength, int vibrato, float randomness, bool fadeOut)
        : get_(std::move(get)),
          set_(std::move(set)),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(randomness),
          fadeOut_(fadeOut) {}
    void Capture() override {
        detail::Stir();
        if (get_) start_ = get_();
        // New keys are drawn at each capture, so capturing again gives a different shake.
        shape_.Generate(duration_, strength_, vibrato_, randomness_, fadeOut_);
    }
    void Apply(float u) override {
        detail::Stir();
        if (set_) set_(start_ + shape_.At(u));
    }

private:
    std::function<Vector3()> get_;
    std::function<void(Vector3)> set_;
    float duration_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vector3 start_;
    ShakeShape shape_;
};

// Needs no prepared shape: the offset follows from the progress and the constructor's arguments,
// so capturing reads just the start value.
class ValuePunch final : public detail::TweenPlugin {
public:
    ValuePunch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
               float duration, int vibrato, float elasticity)
        : get_(std::move(get)),
          set_(std::move(set)),
          punch_(punch),
          duration_(duration),
          vibrato_(vibrato),
          elasticity_(elasticity) {}
    void Capture() override {
        detail::Stir();
        if (get_) start_ = get_();
    }
    void Apply(float u) override {
        detail::Stir();
        if (set_) set_(start_ + PunchOffset(punch_, u, duration_, vibrato_, elasticity_));
    }

private:
    std::function<Vector3()> get_;
    std::function<void(Vector3)> set_;
    Vector3 punch_;
    float duration_;
    int vibrato_;
    float elasticity_;
    Vector3 start_;
};

// The 2D forms ride on the 3D ones with z held at 0.
std::function<Vector3()> Lift(std::function<Vector2()> get) {
    return [get = std::move(get)] {
        Vector2 v = get ? get() : Vector2{};
        return Vector3{v.x, v.y, 0};
    };
}

std::function<void(Vector3)> Lift(std::function<void(Vector2)> set) {
    // The wrapper itself is never empty, so the plugin's own check of set_ cannot notice a missing
    // 2D setter; it has to be tested in here.
    return [set = std::move(set)](Vector3 v) {
        if (set) set({v.x, v.y});
    };
}

}  // namespace

Tween Tweens::Shake(Object& target, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, float duration, Vector3 strength,
                    int vibrato, float randomness, bool fadeOut) {
    // The duration goes in twice: to Launch for the tween's length and to the plugin for the
    // number of keys. The linear ease keeps the swings evenly spaced in time.
    return Tween(detail::Launch(
                     target, duration,
                     std::make_unique<ValueShake>(std::move(getter), std::move(setter), duration,
                                                  strength, vibrato, randomness, fadeOut)))
        .SetEase(Ease::Linear);
}

Tween Tweens::Shake(Object& target, std::function<Vector2()> getter,
                    std::function<void(Vector2)> setter, float duration, Vector2 strength,
                    int vibrato, float randomness, bool fadeOut) {
    return Shake(target, Lift(std::move(getter)), Lift(std::move(setter)), duration,
                 Vector3{strength.x, strength.y, 0}, vibrato, randomness, fadeOut);
}

Tween Tweens::Punch(Object& target, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 punch, float duration, int vibrato,
                    float elasticity) {
    return Tween(detail::Launch(target, duration,
                                std::make_unique<ValuePunch>(std::move(getter), std::move(setter),
                                                             punch, duration, vibrato, elasticity)))
        .SetEase(Ease::Linear);
}

Tween Tweens::Punch(Object& target, std::function<Vector2()> getter,
                    std::function<void(Vector2)> setter, Vector2 punch, float duration, int vibrato,
                    float elasticity) {
    return Punch(target, Lift(std::move(getter)), Lift(std::move(setter)),
                 Vector3{punch.x, punch.y, 0}, duration, vibrato, elasticity);
}

}  // namespace engine
