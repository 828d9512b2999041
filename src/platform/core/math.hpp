#pragma once
// Vectors, quaternions and colours. World units are metres; y is up; angles in the game's
// data and fields are degrees. Rotation order for Euler angles: z, then x, then y (roll,
// pitch, yaw), each about the fixed world axes — the order a driving game wants, since
// yaw is applied last.
#include <algorithm>
#include <cmath>

namespace vw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(dot(*this)); }
    constexpr float length_squared() const { return dot(*this); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-6f ? *this / l : Vec3{};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat angle_axis(float degrees, Vec3 axis);
    // Degrees; applied z, then x, then y.
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler({x, y, z}); }
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
    static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;  // rotates v
    constexpr bool operator==(const Quat&) const = default;

    constexpr Quat inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quat normalized() const;
    // Euler angles in degrees, each in 0..360, such that euler(angles) == *this.
    Vec3 euler_angles() const;
};

float angle_between(Quat a, Quat b);  // degrees
Quat slerp(Quat a, Quat b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Moves a towards b by the fraction t, t clamped to 0..1.
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float repeat_degrees(float degrees);  // into 0..360

}  // namespace vw
