/*
 * Implements rotations as quaternions: building them from an axis, Euler angles or a viewing
 * direction, applying them to vectors, and converting and blending them. The formulas assume unit
 * quaternions, and the clamps and small thresholds keep rounding from producing NaN or dividing by
 * almost zero.
 */
#include "platform/core/math.hpp"

namespace vw {

Quat Quat::angle_axis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    return angle_axis(d.y, Vec3::up()) * angle_axis(d.x, Vec3::right()) *
           angle_axis(d.z, Vec3::forward());
}

// Expands q * v * inverse(q) into two cross products. For 90 degrees about up, forward (0, 0, 1)
// gains (1, 0, 0) from t * w and (0, 0, -1) from the last term, giving right (1, 0, 0).
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = q.cross(v) * 2.0f;
    return v + t * w + q.cross(t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-9f) return identity();
    return {x / l, y / l, z / l, w / l};
}

float repeat_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
    // Ordinary input such as -90 gives 270.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 Quat::euler_angles() const {
    // Inverse of y * x * z: pitch from the rotated forward's height, then yaw and roll.
    Vec3 f = *this * Vec3::forward();
    Vec3 u = *this * Vec3::up();
    Vec3 r = *this * Vec3::right();
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(f.x, f.z);
        ez = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        ey = std::atan2(-r.z, r.x);
        ez = 0;
    }
    return {repeat_degrees(ex * kRad2Deg), repeat_degrees(ey * kRad2Deg),
            repeat_degrees(ez * kRad2Deg)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length_squared() < 1e-12f) return identity();
    Vec3 r = up.cross(f);
    // Forward parallel to up leaves no sideways direction, so world right stands in.
    if (r.length_squared() < 1e-12f) r = Vec3::right();
    r = r.normalized();
    Vec3 u = f.cross(r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component large enough to divide by; s is four times that
    // component. A half turn about y has trace -1 and m11 = 1, so s = 4 and the result is (0, 1,
    // 0, 0).
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float angle_between(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) almost zero, so they are blended linearly and
    // renormalized instead of divided by it.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace vw
