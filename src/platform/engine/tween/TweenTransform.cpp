/// @file TweenTransform.cpp
#include "platform/engine/tween/TweenTransform.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenCore.h"
#include "platform/engine/tween/TweenPath.h"
#include "platform/engine/tween/TweenShake.h"

namespace engine {
namespace {

// Tweens a transform's position, rotation and scale. Each DO function picks a plugin, a space and
// an axis or channel, and Make launches the plugin as a tween on the transform's GameObject. The
// plugins share one pattern: Capture stores the start value and whatever can be worked out from
// it, then Apply(u) computes the value at u and writes it. Capture therefore has to run before
// Apply, and both do nothing once the object is gone. Shakes and punches share OffsetPlugin and
// differ in the offset they supply.
enum class Space { World, Local };
// The order matters: plugins subtract 1 to get a component index, so All must stay 0 and X, Y, Z
// must follow as 1, 2, 3.
enum class Axis { All, X, Y, Z };

// Replaces one component and keeps the other two; All hands v back unchanged.
Vector3 WithAxis(Vector3 v, Axis axis, float value) {
    switch (axis) {
        case Axis::X:
            v.x = value;
            break;
        case Axis::Y:
            v.y = value;
            break;
        case Axis::Z:
            v.z = value;
            break;
        case Axis::All:
            break;
    }
    return v;
}

/// Holds its own reference to the object, so it never writes to a transform
/// that is gone, even when the tween was given another target.
class TransformPlugin : public detail::TweenPlugin {
public:
    explicit TransformPlugin(Transform& t) : object_(&t.gameObject()) {}

protected:
    // Looked up anew at each use and null once the object is gone, so callers must test the result
    // before touching it.
    Transform* transform() const {
        GameObject* g = object_.get();
        return g ? &g->transform() : nullptr;
    }

private:
    Ref<GameObject> object_;
};

// Reading and writing go through the same Space, so that the captured start and the given end are
// measured in the same frame.
Vector3 GetPosition(const Transform& t, Space space) {
    return space == Space::World ? t.position() : t.localPosition();
}

void SetPosition(Transform& t, Space space, Vector3 p) {
    if (space == Space::World) {
        t.SetPosition(p);
    } else {
        t.SetLocalPosition(p);
    }
}

Quaternion GetRotation(const Transform& t, Space space) {
    return space == Space::World ? t.rotation() : t.localRotation();
}

void SetRotation(Transform& t, Space space, Quaternion q) {
    if (space == Space::World) {
        t.SetRotation(q);
    } else {
        t.SetLocalRotation(q);
    }
}

// Moves to a fixed end point from wherever the object is at capture. For a single axis, just that
// component of start_ and end_ is used.
class MovePlugin final : public TransformPlugin {
public:
    MovePlugin(Transform& t, Space space, Axis axis, Vector3 end)
        : TransformPlugin(t), space_(space), axis_(axis), end_(end) {}
    void Capture() override {
        if (Transform* t = transform()) start_ = GetPosition(*t, space_);
    }
    void Apply(float u) override {
        Transform* t = transform();
        if (!t) return;
        if (axis_ == Axis::All) return SetPosition(*t, space_, detail::LerpExact(start_, end_, u));
        // Axis::Y is 2, which gives index 1, the y component.
        const int i = static_cast<int>(axis_) - 1;
        // Reads the position afresh and replaces one component, so tweens on the other axes, or
        // code that moves them, can run at the same time without being overwritten.
        SetPosition(
            *t, space_,
            WithAxis(GetPosition(*t, space_), axis_, detail::LerpExact(start_[i], end_[i], u)));
    }

private:
    Space space_;
    Axis axis_;
    Vector3 end_, start_;
};

class JumpPlugin final : public TransformPlugin {
public:
    // At least one jump: with 0 the hop below would stay at 0 and the arc would vanish.
    JumpPlugin(Transform& t, Space space, Vector3 end, float power, int jumps)
        : TransformPlugin(t), space_(space), end_(end), power_(power), jumps_(std::max(1, jumps)) {}
    void Capture() override {
        if (Transform* t = transform()) start_ = GetPosition(*t, space_);
    }
    void Apply(float u) override {
        Transform* t = transform();
        if (!t) return;
        Vector3 p = detail::LerpExact(start_, end_, u);
        // Splits the way into equal hops and takes f as the progress within the current one. With
        // 2 jumps, u = 0.25 gives f = 0.5, the top of the first hop, and u = 0.5 gives f = 0, a
        // landing.
        const float hop = u * static_cast<float>(jumps_);
        const float f = hop - std::floor(hop);
        // 4f(1 - f) is a parabola, 0 at both ends of a hop and 1 in the middle, so power is the
        // height above the straight line from start to end. At u = 1 it adds nothing and the
        // object lands on the end.
        p.y += 4.f * f * (1.f - f) * power_;
        SetPosition(*t, space_, p);
    }

private:
    Space space_;
    Vector3 end_, start_;
    float power_;
    int jumps_;
};

// Follows a path whose first point is the object's position at capture, which is why the path
// cannot be built in the constructor. The waypoints are kept rather than moved out, so that
// another capture can build the path again from a new start.
class PathPlugin final : public TransformPlugin {
public:
    PathPlugin(Transform& t, Space space, std::vector<Vector3> waypoints, PathType type,
               int resolution)
        : TransformPlugin(t),
          space_(space),
          waypoints_(std::move(waypoints)),
          type_(type),
          resolution_(resolution) {}
    void Capture() override {
        if (Transform* t = transform())
            path_ = TweenPath(GetPosition(*t, space_), waypoints_, type_, resolution_);
    }
    void Apply(float u) override {
        if (Transform* t = transform()) SetPosition(*t, space_, path_.At(u));
    }

private:
    Space space_;
    std::vector<Vector3> waypoints_;
    PathType type_;
    int resolution_;
    // Empty until Capture has run; an empty path answers with a default Vector3 for every
    // progress.
    TweenPath path_;
};

// Works like the move, but on the local scale alone, so it takes no Space.
class ScalePlugin final : public TransformPlugin {
public:
    ScalePlugin(Transform& t, Axis axis, Vector3 end)
        : TransformPlugin(t), axis_(axis), end_(end) {}
    void Capture() override {
        if (Transform* t = transform()) start_ = t->localScale();
    }
    void Apply(float u) override {
        Transform* t = transform();
        if (!t) return;
        if (axis_ == Axis::All) return t->SetLocalScale(detail::LerpExact(start_, end_, u));
        const int i = static_cast<int>(axis_) - 1;
        t->SetLocalScale(
            WithAxis(t->localScale(), axis_, detail::LerpExact(start_[i], end_[i], u)));
    }

private:
    Axis axis_;
    Vector3 end_, start_;
};

/// start * Quaternion::AngleAxis(degrees, axis), remembered for the last
/// arguments seen: the tiles thrown one after another from a stack turn the
/// same way from the same start, frame for frame, a few frames apart. The
/// turn is a pure function of its arguments, so a remembered one is the one
/// it would give.
Quaternion TurnFrom(Quaternion start, float degrees, Vector3 axis) {
    using Key = std::array<std::uint32_t, 8>;
    // The whole key is stored beside the result, so that a slot shared by different arguments can
    // be told apart. used marks a slot that has been filled, whatever its key holds.
    struct Entry {
        Key key{};
        Quaternion value;
        bool used = false;
    };
    // One table per thread, so no lock is needed. Its size is fixed, and old entries go when
    // another key lands on their slot.
    thread_local std::array<Entry, 256> remembered{};
    // Compares the exact bits of all eight inputs: 0 and -0 count as different, and a NaN matches
    // the same NaN, which a float comparison would refuse.
    const Key key = {std::bit_cast<std::uint32_t>(degrees), std::bit_cast<std::uint32_t>(start.x),
                     std::bit_cast<std::uint32_t>(start.y), std::bit_cast<std::uint32_t>(start.z),
                     std::bit_cast<std::uint32_t>(start.w), std::bit_cast<std::uint32_t>(axis.x),
                     std::bit_cast<std::uint32_t>(axis.y),  std::bit_cast<std::uint32_t>(axis.z)};
    // Picks the slot from the angle, start.w and the axis. The x, y and z of start are left out
    // here but are still compared below, so leaving them out can cost a recomputation but not give
    // a wrong turn.
    const std::uint32_t mixed = key[0] * 2654435761u ^ (key[4] + key[5] + key[6] + key[7]);
    // The shift leaves the top 8 bits, 0 to 255, which fits the 256 entries. Size and shift have
    // to change together: 512 entries would need a shift by 23.
    Entry& entry = remembered[(mixed * 2246822519u) >> 24];
    if (!entry.used || entry.key != key)
        entry = {key, start * Quaternion::AngleAxis(degrees, axis), true};
    return entry.value;
}

// Turns an object in one of four ways, chosen by mode. Fast goes the short way to end_ using the
// angle and axis worked out in Capture; the other modes work from Euler angles, so they can go
// past a full turn.
class RotatePlugin final : public TransformPlugin {
public:
    RotatePlugin(Transform& t, Space space, RotateMode mode, Vector3 endEuler)
        : TransformPlugin(t),
          space_(space),
          mode_(mode),
          endEuler_(endEuler),
          end_(Quaternion::Euler(endEuler)) {}
    // A quaternion has no Euler form to go beyond 360 with, so the mode is Fast. Normalizing
    // matters because Capture reads an angle from w, which holds for unit quaternions.
    RotatePlugin(Transform& t, Space space, Quaternion end)
        : TransformPlugin(t), space_(space), mode_(RotateMode::Fast), end_(end.Normalized()) {}

    void Capture() override {
        Transform* t = transform();
        if (!t) return;
        start_ = GetRotation(*t, space_);
        startEuler_ = start_.EulerAngles();
        // The other modes need just the start rotation and its Euler angles, so angle_ and axis_
        // are left alone.
        if (mode_ != RotateMode::Fast) return;
        // The turn from start to end as one angle about one axis, the short way round.
        Quaternion delta = start_.Inverse() * end_;
        // q and -q are the same rotation, but a negative w describes the long way. A 270 degree
        // turn has w = cos 135 = -0.71; negated, it becomes 90 degrees about the opposite axis.
        if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
        // Rounding can push w slightly past 1, where acos would give NaN.
        const float half = std::acos(std::clamp(delta.w, -1.f, 1.f));
        const float s = std::sin(half);
        // w is the cosine of half the angle, hence the factor 2. After the sign flip half is at
        // most 90 degrees, so a tiny sine can only mean almost no turn; the axis is then
        // undefined, and dividing by s would blow up, so a zero turn about up stands in.
        angle_ = s > 1e-6f ? 2.f * half * kRad2Deg : 0.f;
        axis_ = s > 1e-6f ? Vector3{delta.x / s, delta.y / s, delta.z / s} : Vector3::up();
    }
    void Apply(float u) override {
        Transform* t = transform();
        if (!t) return;
        SetRotation(*t, space_, At(u));
    }

private:
    Quaternion At(float u) const {
        switch (mode_) {
            case RotateMode::Fast:
                // Returns the exact end rotation instead of a product that carries rounding.
                if (u == 1.f) return end_;
                return TurnFrom(start_, angle_ * u, axis_);
            case RotateMode::FastBeyond360:
                // Blends the three angles as plain numbers, so whole turns survive: from 0 to 720,
                // halfway is 360, where the short way would not move at all.
                return Quaternion::Euler(detail::LerpExact(startEuler_, endEuler_, u));
            case RotateMode::LocalAxisAdd:
                // Multiplying on the right turns about the object's own axes as they were at the
                // start; endEuler_ is an amount to add here, not a target.
                return start_ * Quaternion::Euler(endEuler_ * u);
            case RotateMode::WorldAxisAdd:
                // Multiplying on the left turns about the outer axes: those of the world, or of
                // the parent when the space is Local.
                return Quaternion::Euler(endEuler_ * u) * start_;
        }
        return end_;
    }

    Space space_;
    RotateMode mode_;
    Vector3 endEuler_{}, startEuler_{};
    Quaternion end_, start_;
    Vector3 axis_ = Vector3::up();
    float angle_ = 0;
};

// Selects which local value an offset goes to: added for position and scale, multiplied on as a
// rotation for the third.
enum class Channel { Position, Scale, Rotation };

/// Shakes and punches add an offset to the captured local value.
class OffsetPlugin : public TransformPlugin {
public:
    OffsetPlugin(Transform& t, Channel channel) : TransformPlugin(t), channel_(channel) {}
    // Stores all three values whatever the channel, then lets the subclass prepare. When the
    // object is gone, neither happens.
    void Capture() override {
        Transform* t = transform();
        if (!t) return;
        position_ = t->localPosition();
        scale_ = t->localScale();
        rotation_ = t->localRotation();
        Prepare();
    }
    void Apply(float u) override {
        Transform* t = transform();
        if (!t) return;
        // The offset goes onto the captured value, not the current one, so frames do not add up,
        // and a zero offset at the end puts the value back at its start. Anything else that writes
        // the same channel meanwhile is overwritten.
        const Vector3 offset = Offset(u);
        switch (channel_) {
            case Channel::Position:
                t->SetLocalPosition(position_ + offset);
                break;
            case Channel::Scale:
                t->SetLocalScale(scale_ + offset);
                break;
            case Channel::Rotation:
                // The offset is taken as Euler angles and applied on the right, so it turns about
                // the object's own captured axes.
                t->SetLocalRotation(rotation_ * Quaternion::Euler(offset));
                break;
        }
    }

protected:
    // Optional hook called at the end of Capture; a punch has nothing to prepare, a shake draws
    // its keys here.
    virtual void Prepare() {}
    virtual Vector3 Offset(float u) const = 0;

private:
    Channel channel_;
    Vector3 position_, scale_;
    Quaternion rotation_;
};

class ShakePlugin final : public OffsetPlugin {
public:
    ShakePlugin(Transform& t, Channel channel, float duration, Vector3 strength, int vibrato,
                float randomness, bool fadeOut)
        : OffsetPlugin(t, channel),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(randomness),
          fadeOut_(fadeOut) {}

private:
    void Prepare() override {
        shape_.Generate(duration_, strength_, vibrato_, randomness_, fadeOut_);
    }
    // Reads the keys drawn in Prepare, so it gives the same offset whenever it is asked for the
    // same u.
    Vector3 Offset(float u) const override { return shape_.At(u); }

    float duration_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    ShakeShape shape_;
};

class PunchPlugin final : public OffsetPlugin {
public:
    PunchPlugin(Transform& t, Channel channel, Vector3 punch, float duration, int vibrato,
                float elasticity)
        : OffsetPlugin(t, channel),
          punch_(punch),
          duration_(duration),
          vibrato_(vibrato),
          elasticity_(elasticity) {}

private:
    // Computed from the stored arguments alone, so playing backwards needs nothing extra.
    Vector3 Offset(float u) const override {
        return PunchOffset(punch_, u, duration_, vibrato_, elasticity_);
    }

    Vector3 punch_;
    float duration_;
    int vibrato_;
    float elasticity_;
};

// Launches a Plugin built from t and args. duration goes to the tween and is not forwarded, so a
// plugin that needs it must receive it again among args, as the shakes and punches do.
template <class Plugin, class... Args>
Tween Make(Transform& t, float duration, Args&&... args) {
    return Tween(detail::Launch(t.gameObject(), duration,
                                std::make_unique<Plugin>(t, std::forward<Args>(args)...)));
}

Tween Shake(Transform& t, Channel channel, float duration, Vector3 strength, int vibrato,
            float randomness, bool fadeOut) {
    // Linear, so that the keys pass at an even pace; the fading is already part of the shape.
    return Make<ShakePlugin>(t, duration, channel, duration, strength, vibrato, randomness, fadeOut)
        .SetEase(Ease::Linear);
}

Tween Punch(Transform& t, Channel channel, Vector3 punch, float duration, int vibrato,
            float elasticity) {
    return Make<PunchPlugin>(t, duration, channel, punch, duration, vibrato, elasticity)
        .SetEase(Ease::Linear);
}

Vector3 Uniform(float s) {
    return {s, s, s};
}

}  // namespace

Tween DOMove(Transform& t, Vector3 end, float d) {
    return Make<MovePlugin>(t, d, Space::World, Axis::All, end);
}
// The zeros are placeholders: with a single axis, Apply reads just that component of the end.
Tween DOMoveX(Transform& t, float end, float d) {
    return Make<MovePlugin>(t, d, Space::World, Axis::X, Vector3{end, 0, 0});
}
Tween DOMoveY(Transform& t, float end, float d) {
    return Make<MovePlugin>(t, d, Space::World, Axis::Y, Vector3{0, end, 0});
}
Tween DOMoveZ(Transform& t, float end, float d) {
    return Make<MovePlugin>(t, d, Space::World, Axis::Z, Vector3{0, 0, end});
}
// Same plugin as the world form; here end is measured in the parent's frame.
Tween DOLocalMove(Transform& t, Vector3 end, float d) {
    return Make<MovePlugin>(t, d, Space::Local, Axis::All, end);
}
Tween DOLocalMoveX(Transform& t, float end, float d) {
    return Make<MovePlugin>(t, d, Space::Local, Axis::X, Vector3{end, 0, 0});
}
Tween DOLocalMoveY(Transform& t, float end, float d) {
    return Make<MovePlugin>(t, d, Space::Local, Axis::Y, Vector3{0, end, 0});
}
Tween DOLocalMoveZ(Transform& t, float end, float d) {
    return Make<MovePlugin>(t, d, Space::Local, Axis::Z, Vector3{0, 0, end});
}

// The hops rise along y of the chosen space, here the world's.
Tween DOJump(Transform& t, Vector3 end, float power, int jumps, float d) {
    return Make<JumpPlugin>(t, d, Space::World, end, power, jumps);
}
Tween DOLocalJump(Transform& t, Vector3 end, float power, int jumps, float d) {
    return Make<JumpPlugin>(t, d, Space::Local, end, power, jumps);
}

// The waypoints come in by value and are moved on into the plugin, so a caller that passes a
// temporary pays for no copy.
Tween DOPath(Transform& t, std::vector<Vector3> waypoints, float d, PathType type, int resolution) {
    return Make<PathPlugin>(t, d, Space::World, std::move(waypoints), type, resolution);
}
Tween DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float d, PathType type,
                  int resolution) {
    return Make<PathPlugin>(t, d, Space::Local, std::move(waypoints), type, resolution);
}

// A single number sets all three components to the same scale, even if they differed at the start.
Tween DOScale(Transform& t, float end, float d) {
    return Make<ScalePlugin>(t, d, Axis::All, Uniform(end));
}
Tween DOScale(Transform& t, Vector3 end, float d) {
    return Make<ScalePlugin>(t, d, Axis::All, end);
}
Tween DOScaleX(Transform& t, float end, float d) {
    return Make<ScalePlugin>(t, d, Axis::X, Vector3{end, 0, 0});
}
Tween DOScaleY(Transform& t, float end, float d) {
    return Make<ScalePlugin>(t, d, Axis::Y, Vector3{0, end, 0});
}
Tween DOScaleZ(Transform& t, float end, float d) {
    return Make<ScalePlugin>(t, d, Axis::Z, Vector3{0, 0, end});
}

// endEuler is a target for the two Fast modes and an amount to add for the two AxisAdd modes.
Tween DORotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
    return Make<RotatePlugin>(t, d, Space::World, mode, endEuler);
}
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
    return Make<RotatePlugin>(t, d, Space::Local, mode, endEuler);
}
Tween DORotateQuaternion(Transform& t, Quaternion end, float d) {
    return Make<RotatePlugin>(t, d, Space::World, end);
}
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float d) {
    return Make<RotatePlugin>(t, d, Space::Local, end);
}

// Punches and shakes work on local values, so the punch is given in the parent's frame.
Tween DOPunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, Channel::Position, punch, d, vibrato, elasticity);
}
Tween DOPunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, Channel::Scale, punch, d, vibrato, elasticity);
}
Tween DOPunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Punch(t, Channel::Rotation, punch, d, vibrato, elasticity);
}

Tween DOShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Position, d, strength, vibrato, randomness, fadeOut);
}
// One strength for all three axes; the Vector3 form can hold an axis still by giving it 0.
Tween DOShakePosition(Transform& t, float d, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Position, d, Uniform(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Shake(t, Channel::Scale, d, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float d, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Shake(t, Channel::Scale, d, Uniform(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Rotation, d, strength, vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, Channel::Rotation, d, Uniform(strength), vibrato, randomness, fadeOut);
}

// Passes the GameObject that Make launches on and names no kind of tween, so it cannot be narrowed
// to, say, moves alone. The result is whatever Tweens::Kill returns.
int DOKill(const Transform& t, bool complete) {
    return Tweens::Kill(t.gameObject(), complete);
}

}  // namespace engine
