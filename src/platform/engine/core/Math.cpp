/// @file Math.cpp
#include "platform/engine/core/Math.h"

namespace engine {

// The axis may have any non-zero length, since it is normalised here. Half the angle goes into the
// quaternion: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion. For
// 90 degrees about up and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last
// cross adds (0, 0, -1), leaving (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    // A length near zero carries no direction to divide out, so the result falls back to no
    // rotation.
    if (len < 1e-8f) return identity();
    return {x / len, y / len, z / len, w / len};
}

// Builds the rotation that turns (0, 0, 1) onto `forward`, with `up` only steering the roll around
// it. Neither argument has to be unit length, nor do they have to be perpendicular.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // An `up` parallel to f leaves a zero cross product, so another reference axis is tried.
    // Looking straight up with the default `up` gives r = (-1, 0, 0).
    if (r.SqrLength() < 1e-12f) r = Vector3::Cross(Vector3::forward(), f).Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation matrix the trace equals 4w² - 1, so a positive trace means |w| is above 0.5.
    // The other branches solve for the largest of x, y and z instead. In each branch s is four
    // times the chosen component, which keeps the divisor well away from zero. Facing (0, 0, -1)
    // gives a trace of -1, takes the m11 branch with s = 4 and yields (0, 1, 0, 0).
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    // q and -q are the same rotation; flipping one input makes the blend take the shorter way
    // round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Close to parallel, sinTheta nears zero and the weights below would lose precision or divide
    // by zero. A straight blend, renormalised, is used instead; it also keeps a dot product
    // rounded above 1 out of acos.
    if (cosTheta > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    // For unit inputs these weights keep the result at unit length. Rotations 90 degrees apart
    // have theta = 45 degrees, so t = 0.5 gives both weights 0.5412.
    float wa = std::sin((1 - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q measure as zero apart, and the cap keeps rounding from
    // pushing acos out of its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.f);
    // Differences below about 0.16 degrees read as exactly 0, where acos is too sensitive to
    // rounding.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    float sinX = 2.f * (w * x - y * z);
    float ex, ey, ez;
    // With pitch within about 0.8 degrees of vertical, yaw and roll turn about the same line and
    // cannot be told apart. Pitch snaps to 90 or -90, roll becomes 0 and yaw takes the combined
    // turn: Euler(90, 30, 10) reads back as (90, 20, 0).
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(2.f * (w * y - x * z), 1.f - 2.f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRad2Deg;
    }
    auto wrap = [](float a) {
        float r = mathf::Repeat(a, 360.f);
        // A tiny negative angle from rounding would wrap to just under 360, or to 360 itself, so
        // that end is folded to 0.
        return r >= 359.9995f ? 0.f : r;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// Each of the first three columns is a scaled axis after rotation, so a point is scaled first,
// then rotated, then moved.
Matrix4 Matrix4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4 out;
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    out.m[0] = cx.x;
    out.m[1] = cx.y;
    out.m[2] = cx.z;
    out.m[3] = 0;
    out.m[4] = cy.x;
    out.m[5] = cy.y;
    out.m[6] = cy.z;
    out.m[7] = 0;
    out.m[8] = cz.x;
    out.m[9] = cz.y;
    out.m[10] = cz.z;
    out.m[11] = 0;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1;
    return out;
}

// The product applies `o` first and this matrix second, so a parent's matrix belongs on the left
// of its child's.
Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

// Leaves out the translation, as suits directions and offsets; scale still applies, so the length
// can change.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::InverseAffine() const {
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    // The determinant is the product of the three scales, so a uniform scale under 0.0001 already
    // counts as degenerate below.
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Matrix4 r;
    if (std::fabs(det) < 1e-12f) return r;  // degenerate (zero scale): identity
    float inv = 1.f / det;
    float i00 = (e * i - f * h) * inv, i01 = (c * h - b * i) * inv, i02 = (b * f - c * e) * inv;
    float i10 = (f * g - d * i) * inv, i11 = (a * i - c * g) * inv, i12 = (c * d - a * f) * inv;
    float i20 = (d * h - e * g) * inv, i21 = (b * g - a * h) * inv, i22 = (a * e - b * d) * inv;
    r.m[0] = i00;
    r.m[4] = i01;
    r.m[8] = i02;
    r.m[1] = i10;
    r.m[5] = i11;
    r.m[9] = i12;
    r.m[2] = i20;
    r.m[6] = i21;
    r.m[10] = i22;
    Vector3 t{m[12], m[13], m[14]};
    // The inverse must undo the move after the linear part, so its translation is the inverted 3x3
    // applied to -t. A scale of 2 with a move of (4, 0, 0) inverts to a scale of 0.5 with a move
    // of (-2, 0, 0).
    r.m[12] = -(i00 * t.x + i01 * t.y + i02 * t.z);
    r.m[13] = -(i10 * t.x + i11 * t.y + i12 * t.z);
    r.m[14] = -(i20 * t.x + i21 * t.y + i22 * t.z);
    return r;
}

}  // namespace engine
