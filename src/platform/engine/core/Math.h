/// @file Math.h
/// Vectors, quaternions, colours and the small numeric helpers the game uses.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

// Angles cross the public functions in degrees; these factors convert at the edge of the standard
// trigonometric calls, which take radians.
inline constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
inline constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison by component, with no tolerance: 0 equals -0, and a NaN makes the vectors
    // unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // t is not clamped, unlike in mathf::Lerp, so t = 2 lands as far beyond b as b is from a.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    // There is no range check: 0 is x, 1 is y and every other index reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Spares the square root when only a comparison is needed; compare it with a squared distance.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // A vector too short to have a reliable direction gives the zero vector rather than a division
    // by zero. Callers can test for that, as Quaternion::LookRotation does.
    Vector3 Normalized() const {
        float len = Length();
        return len > 1e-8f ? *this / len : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(up, forward) is right, and swapping them
    // gives left. Parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Steps at most maxStep and returns `to` itself once it is within reach, so repeated calls
    // arrive exactly instead of circling the target. From 0 to 10 along x with a step of 3, the
    // stops are 3, 6, 9 and 10. A negative maxStep moves away from `to`.
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
        Vector3 d = to - from;
        float len = d.Length();
        // The second test keeps coinciding points from dividing by zero when maxStep is negative.
        return len <= maxStep || len < 1e-8f ? to : from + d / len * maxStep;
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    // The axis convention the rotations rely on: y is up, z is forward and x is right.
    // LookRotation and Euler are built on these vectors, so changing one changes what every
    // rotation means.
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
};

/// Equal bit for bit: down to the sign of a zero, and a NaN to the same NaN.
/// What a kept answer compares its inputs with.
inline bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

/// Unit quaternion rotation. Euler angles are in degrees and applied in the
/// order Z, X, Y (roll, pitch, yaw), the usual convention of component engines.
struct Quaternion {
    // The default value is the identity, so a fresh quaternion rotates nothing.
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
    // For unit quaternions this is the cosine of half the angle between the rotations, up to sign.
    // The sign depends on which of q and -q is held, so Slerp and Angle both deal with a negative
    // result.
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // a * b rotates by b first and then by a, and swapping them generally gives another rotation.
    // Rounding drifts the length away from 1 over long chains of products, which Normalized
    // corrects.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Negating the vector part inverts only a unit quaternion; normalise first if the length may
    // have drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    // Compares components exactly, so q and -q differ here although they rotate alike. Use Angle
    // to compare rotations.
    bool operator==(const Quaternion&) const = default;
};

// Channels are plain floats that nothing here clamps, and the default is opaque white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Blends alpha in the same way as the colour channels and does not clamp t, so a t outside 0
    // to 1 can leave the colour range.
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// Ink that stands out from this colour by lightness (dark on light,
    /// light on dark), which every kind of colour vision sees: for marks
    /// printed on a coloured surface.
    constexpr Color ContrastInk() const {
        // The weights add up to 1, so white scores 1 and gets the dark ink. Pure green scores
        // 0.7152 and also gets dark ink, while pure red at 0.2126 gets the light one. Alpha plays
        // no part.
        return 0.2126f * r + 0.7152f * g + 0.0722f * b > 0.42f ? Color{0.10f, 0.10f, 0.12f, 1}
                                                               : Color{0.97f, 0.97f, 0.98f, 1};
    }
};

/// Column-major affine 4x4 matrix (translation in m[12..14]).
struct Matrix4 {
    // Element (row, column) sits at m[column * 4 + row]. The default is the identity, and
    // InverseAffine relies on that for its bottom row and its degenerate result.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix4 operator*(const Matrix4& o) const;
    // Applies the translation as well, unlike MultiplyVector. The bottom row is not read and
    // nothing is divided by w, so a projection matrix would give wrong points.
    Vector3 MultiplyPoint(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vector3 MultiplyVector(Vector3 v) const;
    /// Inverse of an affine matrix (rotation/scale/translation).
    Matrix4 InverseAffine() const;
};

namespace mathf {
// A NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Clamping t keeps the result within a and b: Lerp(0, 10, 1.5) is 10, where LerpUnclamped gives
// 15.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The tolerance is absolute, not relative to the size of the values. From 128 upwards neighbouring
// floats lie further apart than the default eps, so pass a larger one there.
inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}
// Rounding down rather than towards zero wraps negative values too: Repeat(-90, 360) is -90 + 360
// = 270. `length` must not be zero. For a tiny negative t, rounding can return `length` itself,
// which EulerAngles folds back to 0.
inline float Repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}
}  // namespace mathf

}  // namespace engine
