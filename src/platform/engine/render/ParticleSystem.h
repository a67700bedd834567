/// @file ParticleSystem.h
/// Particle effects (confetti, sparkles, star bursts): emission by rate and
/// bursts, lifetime, speed, gravity, size and colour over life, in the 3D
/// world or on a canvas. Each system draws from its own random stream,
/// seeded from the game's seed, so effects never change a seed's game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

/// How a particle looks; the renderer draws each as a flat shape facing the camera.
namespace particlesprites {
inline constexpr const char* kSquare = "square";
/// A paper strip twice as wide as high that tumbles as it turns.
inline constexpr const char* kStrip = "strip";
inline constexpr const char* kCircle = "circle";
inline constexpr const char* kStar = "star";
}  // namespace particlesprites

/// Where live particles are kept: relative to the emitter (they follow it
/// when it moves) or in the world (they stay where they were emitted).
enum class ParticleSpace : std::uint8_t { Local, World };

struct FloatRange {
    float min = 0, max = 0;
};

struct ParticleBurst {
    float time = 0;  ///< seconds into each cycle
    int count = 0;
};

struct Particle {
    Vector3 position;  ///< emitter-local or world (3D); canvas units from the emitter's centre (UI)
    Vector3 velocity;
    float age = 0, lifetime = 1;
    float startSize = 1, size = 1;
    float rotation = 0, angularVelocity = 0;  ///< degrees, degrees per second
    Color startColor = Color::white(), color = Color::white();
};

/// On an object under a canvas (it has a RectTransform) the system is a UI
/// effect drawn in the canvas's order, in canvas units (1080 x 1920, y up);
/// elsewhere it lives in the 3D world. As a graphic it never takes presses,
/// and its colour (and the canvas groups above it) tint every particle.
class ParticleSystem : public Graphic {
public:
    ParticleSystem() { raycastTarget = false; }
    ~ParticleSystem() override;

    // Main.
    /// Length of one emission cycle, seconds.
    float duration = 2;
    bool loop = false;
    /// Starts playing whenever its object is shown.
    bool playOnAwake = true;
    FloatRange startLifetime{1, 1};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{1, 1};
    FloatRange startRotation{0, 0};
    FloatRange angularVelocity{0, 0};
    /// Each particle takes one of these at random.
    std::vector<Color> startColors{Color::white()};
    /// Downward acceleration, units per second squared.
    float gravity = 0;
    /// Share of its speed a particle loses per second.
    float drag = 0;
    bool useUnscaledTime = false;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 400;

    // Emission.
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;

    // Shape: particles start anywhere in a box around the emitter and fly
    // in a direction up to `spreadAngle` degrees off `direction` (180 for
    // every direction; on a canvas the spread stays in the canvas plane).
    Vector3 emitBox = Vector3::zero();
    Vector3 direction = Vector3::up();
    float spreadAngle = 25;

    // Over life (keys of (share of life 0..1, value), linear between keys;
    // none means no change).
    std::vector<std::pair<float, float>> sizeOverLifetime;
    std::vector<std::pair<float, Color>> colorOverLifetime;

    std::string sprite = particlesprites::kSquare;
    /// Salt of the random stream; 0 takes one from the object's name.
    std::uint32_t randomSeed = 0;

    /// Starts a cycle from its beginning (live particles stay).
    void Play();
    /// Stops emitting; live particles fly to the end of their lives, unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    /// Emits `count` particles at once.
    void Emit(int count);
    /// Runs the system forward by `seconds` in steps of at most 1/60 s.
    void Simulate(float seconds);

    bool isPlaying() const {
        CatchUp();
        return playing_;
    }
    bool isEmitting() const {
        CatchUp();
        return emitting_;
    }
    /// Playing or has live particles.
    bool IsAlive() const {
        CatchUp();
        return playing_ || !particles_.empty();
    }
    int particleCount() const {
        CatchUp();
        return static_cast<int>(particles_.size());
    }
    /// The live particles, their size and colour brought up to their age.
    const std::vector<Particle>& particles() const {
        CatchUp();
        if (looksStale_) RefreshLooks();
        return particles_;
    }
    /// Seconds into the current cycle.
    float time() const {
        CatchUp();
        return time_;
    }
    /// True on a canvas (UI effect), false in the 3D world.
    bool uiSpace() const { return ui_; }
    /// A particle's position in the world (3D systems).
    Vector3 WorldPosition(const Particle& p) const;

    /// Every system that exists, for renderers: a frame with no effect
    /// playing walks nothing.
    static const std::vector<ParticleSystem*>& All();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The settings a step and a spawn read, as they stood when the frames
    /// still to be stepped were played (their names are the fields').
    struct Settings {
        float duration = 0;
        bool loop = false;
        FloatRange startLifetime, startSpeed, startSize, startRotation, angularVelocity;
        std::vector<Color> startColors;
        float gravity = 0, drag = 0;
        ParticleSpace simulationSpace = ParticleSpace::Local;
        int maxParticles = 0;
        float rateOverTime = 0;
        std::vector<ParticleBurst> bursts;
        Vector3 emitBox, direction;
        float spreadAngle = 0;
    };
    /// Calls `f` with each setting of `system` and the same one of `settings`.
    template <class System, class Kept, class F>
    static void EachSetting(System& system, Kept& settings, F f);

    /// Frames are stepped when something looks (a read, a call), not as they
    /// pass: nothing but a reader can tell, and a frame no one ever looks at
    /// (a headless run) costs nothing. The steps are the same, in the same
    /// order, with the settings each frame had.
    void CatchUp() const {
        if (pendingRuns_ > 0) const_cast<ParticleSystem*>(this)->StepPending();
    }
    void StepPending();
    /// One frame's Update, stepped now.
    void UpdateNow(float dt);
    bool SettingsKept() const;
    void SwapKeptSettings();
    void EmitNow(int count);
    void Step(float dt);
    /// Works out every particle's size and colour for its share of life:
    /// only what is read needs them, so a step leaves them stale.
    void RefreshLooks() const;
    void Spawn();
    Vector3 EmitDirection();
    void Register();
    void Unregister();

    /// Mutable for RefreshLooks: sizes and colours follow from the ages.
    mutable std::vector<Particle> particles_;
    mutable bool looksStale_ = false;
    RandomStream random_;
    std::uint64_t plays_ = 0;
    float time_ = 0;
    float rateCarry_ = 0;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool ui_ = false;
    bool registered_ = false;
    /// Frames not stepped yet, as runs of equal time steps, and the
    /// settings they were played with.
    std::array<std::pair<float, int>, 8> pending_{};
    int pendingRuns_ = 0;
    Settings kept_;
};

/// Linear through (share, value) keys; `fallback` when there are none.
float EvaluateKeys(const std::vector<std::pair<float, float>>& keys, float t, float fallback);
Color EvaluateKeys(const std::vector<std::pair<float, Color>>& keys, float t,
                   const Color& fallback);

}  // namespace engine
