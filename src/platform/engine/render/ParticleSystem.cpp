/// @file ParticleSystem.cpp
#include "platform/engine/render/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Runs particle effects: it spawns, moves and removes particles, but puts most of that work off
// until someone asks for the result. Update records frames in pending_ as runs of equal time
// steps, with a copy of the settings in kept_. Calls such as Play, Emit and particles() first go
// through CatchUp, which replays those frames by StepPending, UpdateNow and Step. World-space
// systems in the 3D world step at once instead. Step ages the particles and spawns new ones, while
// sizes and colours wait for RefreshLooks. The systems share one list for renderers, joined in
// Awake and left on destruction.
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Simulate cuts its time into pieces of this length; a frame's own time step is taken whole,
// however long.
constexpr float kMaxStep = 1.f / 60.f;

/// FNV-1a: the same salt for a name on every platform.
std::uint64_t NameHash(const std::string& name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    // Bytes are read as unsigned: a signed char above 127 would sign-extend before the xor and
    // hash differently.
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// The keys must be in ascending order, as the first key at or after `t` ends the search. Outside
// the keys the nearest end value holds. With keys (0.5, 2) and (1, 4), t = 0.75 gives u = 0.5 and,
// mixed linearly, 3.
template <class T, class Mix>
T Keys(const std::vector<std::pair<float, T>>& keys, float t, const T& fallback, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t k = 1; k < keys.size(); ++k)
        if (t <= keys[k].first) {
            const float span = keys[k].first - keys[k - 1].first;
            const float u = span > 0 ? (t - keys[k - 1].first) / span : 1.f;
            return mix(keys[k - 1].second, keys[k].second, u);
        }
    return keys.back().second;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Equal to the bit: a setting that changed in any way is a changed setting.
template <class T>
bool SameBits(const T& a, const T& b) {
    // memcmp would also compare padding bytes, so a type is let in when its bits are its value.
    // Floats fail that trait and are therefore listed by name, with the structs built from them.
    static_assert(std::has_unique_object_representations_v<T> || std::is_floating_point_v<T> ||
                  std::is_same_v<T, FloatRange> || std::is_same_v<T, Vector3> ||
                  std::is_same_v<T, Color> || std::is_same_v<T, ParticleBurst>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // Sizes are compared first, so memcmp stays inside both arrays; empty vectors skip it because
    // their data() may be null.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

float EvaluateKeys(const std::vector<std::pair<float, float>>& keys, float t, float fallback) {
    return Keys(keys, t, fallback, [](float a, float b, float u) { return a + (b - a) * u; });
}

Color EvaluateKeys(const std::vector<std::pair<float, Color>>& keys, float t,
                   const Color& fallback) {
    return Keys(keys, t, fallback,
                [](const Color& a, const Color& b, float u) { return Color::Lerp(a, b, u); });
}

ParticleSystem::~ParticleSystem() {
    Unregister();
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return Systems();
}

void ParticleSystem::Register() {
    // The flag keeps a system from being listed twice.
    if (registered_) return;
    Systems().push_back(this);
    registered_ = true;
}

void ParticleSystem::Unregister() {
    // Both OnDestroy and the destructor come here; the second call finds the flag down and does
    // nothing.
    if (!registered_) return;
    std::erase(Systems(), this);
    registered_ = false;
}

// The one list that comparing, copying and swapping settings share. A new field that Step or Spawn
// reads must be added here and to Settings, or postponed frames would be stepped with its later
// value. The curves over lifetime stay out because RefreshLooks reads them, not a step.
template <class System, class Kept, class F>
void ParticleSystem::EachSetting(System& system, Kept& settings, F f) {
    f(system.duration, settings.duration);
    f(system.loop, settings.loop);
    f(system.startLifetime, settings.startLifetime);
    f(system.startSpeed, settings.startSpeed);
    f(system.startSize, settings.startSize);
    f(system.startRotation, settings.startRotation);
    f(system.angularVelocity, settings.angularVelocity);
    f(system.startColors, settings.startColors);
    f(system.gravity, settings.gravity);
    f(system.drag, settings.drag);
    f(system.simulationSpace, settings.simulationSpace);
    f(system.maxParticles, settings.maxParticles);
    f(system.rateOverTime, settings.rateOverTime);
    f(system.bursts, settings.bursts);
    f(system.emitBox, settings.emitBox);
    f(system.direction, settings.direction);
    f(system.spreadAngle, settings.spreadAngle);
}

bool ParticleSystem::SettingsKept() const {
    bool same = true;
    EachSetting(*this, kept_,
                [&](const auto& now, const auto& then) { same = same && SameBits(now, then); });
    return same;
}

void ParticleSystem::SwapKeptSettings() {
    EachSetting(*this, kept_, [](auto& now, auto& then) { std::swap(now, then); });
}

void ParticleSystem::Awake() {
    ui_ = gameObject().GetComponent<RectTransform>() != nullptr;
    Register();
}

void ParticleSystem::OnEnable() {
    // Must come before ui_ is set again: Spawn reads ui_, which is not among the kept settings.
    CatchUp();
    ui_ = gameObject().GetComponent<RectTransform>() != nullptr;
    if (playOnAwake) Play();
}

void ParticleSystem::OnDestroy() {
    Unregister();
}

void ParticleSystem::Play() {
    // Frames of the earlier play must draw from the old random stream and use the old cycle time,
    // so they are stepped before both are replaced.
    CatchUp();
    // A fresh stream per play: the same seed shows the same effect, and
    // every play of it differs from the one before.
    const std::uint64_t salt = randomSeed != 0 ? randomSeed : NameHash(gameObject().name());
    random_ = RandomStream(Random::DerivedSeed(salt * 0x9E3779B97F4A7C15ull + plays_++));
    playing_ = emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Step walks the bursts with a single index, nextBurst_, which needs them in order of time.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    CatchUp();
    // Without `clear`, playing_ stays true until a step finds no live particles left.
    emitting_ = false;
    if (clear) {
        particles_.clear();
        playing_ = false;
    }
}

void ParticleSystem::Clear() {
    CatchUp();
    // Emission goes on if it was running; just the live particles go.
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    CatchUp();
    EmitNow(count);
}

// Kept apart from Emit because Step calls it during a replay, when no catching up is wanted.
// Particles beyond maxParticles are dropped, not saved for later.
void ParticleSystem::EmitNow(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Simulate(float seconds) {
    CatchUp();
    // 0.04 s runs as two steps of 1/60 s and one of about 0.0067 s. The small threshold keeps a
    // rounding remainder from becoming a step of its own.
    while (seconds > 1e-6f) {
        const float dt = std::min(seconds, kMaxStep);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Update() {
    // Settings changed since the recorded frames, so those are stepped with the old values before
    // this frame is recorded under the new ones.
    if (pendingRuns_ > 0 && !SettingsKept()) StepPending();
    if (pendingRuns_ == 0 && !playing_ && particles_.empty()) return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (pendingRuns_ == 0) {
        // A world-space spawn takes the emitter's place of its own frame.
        if (!ui_ && simulationSpace == ParticleSpace::World) return Step(dt);
        // The first frame of a new batch fixes the settings for the whole batch; later frames join
        // it while SettingsKept holds.
        EachSetting(*this, kept_, [](const auto& now, auto& then) { then = now; });
    }
    if (dt <= 0) return;  // a step of no time changes nothing
    if (pendingRuns_ > 0) {
        auto& [last, count] = pending_[static_cast<std::size_t>(pendingRuns_ - 1)];
        // Equal steps just raise a count: 100 frames of the same dt fill one entry. The bits are
        // compared so that the replay uses exactly the dt each frame had.
        if (std::bit_cast<std::uint32_t>(last) == std::bit_cast<std::uint32_t>(dt) &&
            count < std::numeric_limits<int>::max()) {
            ++count;
            return;
        }
        // All entries are taken, so the batch is stepped now and this frame starts again at entry
        // 0.
        if (pendingRuns_ == static_cast<int>(pending_.size())) StepPending();
    }
    pending_[static_cast<std::size_t>(pendingRuns_++)] = {dt, 1};
}

void ParticleSystem::UpdateNow(float dt) {
    // Checked again for each replayed frame, since the effect may end partway through a batch,
    // which Update could not know when it recorded the frames.
    if (!playing_ && particles_.empty()) return;
    Step(dt);
}

void ParticleSystem::StepPending() {
    // Stepped with the settings the frames had, should one have changed since.
    const bool changed = !SettingsKept();
    // Step reads the live fields, so the old settings are swapped into them for the replay and the
    // new ones swapped back afterwards.
    if (changed) SwapKeptSettings();
    const int runs = pendingRuns_;
    pendingRuns_ = 0;
    for (int r = 0; r < runs; ++r)
        for (int k = 0; k < pending_[static_cast<std::size_t>(r)].second; ++k)
            UpdateNow(pending_[static_cast<std::size_t>(r)].first);
    if (changed) SwapKeptSettings();
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    const Vector3 fall{0, -gravity * dt, 0};
    // Clamped at 0 so strong drag stops a particle instead of reversing it: drag 20 with dt 0.1
    // would otherwise give -1.
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    if (!particles_.empty()) looksStale_ = true;
    // The dead go before emission, which frees their places under maxParticles; particles born
    // below do not age until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        const float end = time_ + dt;
        // A burst fires in the step whose end passes its time, so one at 0 fires in the first
        // step. A burst at or after `duration` does not fire.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < std::min(end, duration)) {
            EmitNow(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        // The fraction carries over: a rate of 30 at 1/60 s adds 0.5 a step, so one particle comes
        // every second step. Time past `duration` adds nothing.
        rateCarry_ += rateOverTime * std::min(dt, std::max(0.f, duration - time_));
        const int due = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(due);
        EmitNow(due);
        time_ = end;
        if (time_ >= duration) {
            if (loop) {
                // The overshoot starts the next cycle: 2.01 with a duration of 2 becomes 0.01. The
                // lower bound avoids a division by zero in fmod.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::RefreshLooks() const {
    for (Particle& p : particles_) {
        // A particle that has not stepped yet shows as it was born, whatever
        // its lifetime; a step always leaves a positive age.
        const float life =
            p.age == 0 ? 0.f : (p.lifetime > 0 ? std::min(1.f, p.age / p.lifetime) : 1.f);
        // Worked out from the birth values, not the current ones, so repeated refreshes do not
        // compound.
        p.size = p.startSize * EvaluateKeys(sizeOverLifetime, life, 1.f);
        p.color = Multiply(p.startColor, EvaluateKeys(colorOverLifetime, life, Color::white()));
    }
    looksStale_ = false;
}

Vector3 ParticleSystem::EmitDirection() {
    const Vector3 axis = direction.SqrLength() > 0 ? direction.Normalized() : Vector3::up();
    const float spread = std::clamp(spreadAngle, 0.f, 180.f) * kDeg2Rad;
    if (ui_) {
        // On a canvas the direction is an angle in the xy plane, turned by up to `spread` either
        // way.
        const float angle = std::atan2(axis.y, axis.x) + random_.Range(-spread, spread);
        return {std::cos(angle), std::sin(angle), 0};
    }
    // Uniform over the spherical cap of half-angle `spread` about the axis.
    const float cosTheta = random_.Range(std::cos(spread), 1.f);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = random_.Range(0.f, 2.f * std::numbers::pi_v<float>);
    // The helper must not be nearly parallel to the axis, or the cross product below would be
    // close to zero and have no usable direction.
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
    const Vector3 u = Vector3::Cross(axis, helper).Normalized();
    const Vector3 v = Vector3::Cross(axis, u);
    return axis * cosTheta + u * (sinTheta * std::cos(phi)) + v * (sinTheta * std::sin(phi));
}

// The order of the random draws is part of the effect: moving or adding one changes what a given
// seed shows.
void ParticleSystem::Spawn() {
    Particle p;
    p.position = {random_.Range(-0.5f, 0.5f) * emitBox.x, random_.Range(-0.5f, 0.5f) * emitBox.y,
                  ui_ ? 0.f : random_.Range(-0.5f, 0.5f) * emitBox.z};
    p.velocity = EmitDirection() * random_.Range(startSpeed.min, startSpeed.max);
    p.lifetime = random_.Range(startLifetime.min, startLifetime.max);
    p.startSize = p.size = random_.Range(startSize.min, startSize.max);
    p.rotation = random_.Range(startRotation.min, startRotation.max);
    p.angularVelocity = random_.Range(angularVelocity.min, angularVelocity.max);
    if (!startColors.empty())
        p.startColor = startColors[static_cast<std::size_t>(
            random_.Range(0, static_cast<int>(startColors.size())))];
    if (!ui_ && simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(p.position);
        // Velocity is rotated but not scaled, so the emitter's scale changes where particles start
        // and not how fast they fly.
        p.velocity = t.rotation() * p.velocity;
    }
    particles_.push_back(p);
    looksStale_ = true;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (ui_ || simulationSpace == ParticleSpace::World) return p.position;
    // Local particles are placed at read time, which is how they follow a moving emitter.
    return transform().TransformPoint(p.position);
}

}  // namespace engine
