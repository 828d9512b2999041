#pragma once
// Settings and readings of a wheel collider.
#include "platform/core/math.hpp"

namespace vw {

class Collider;

// Tyre grip as a function of slip. The force factor rises from 0 to extremum_value at
// extremum_slip, falls to asymptote_value at asymptote_slip and stays there; the tyre force is
// that factor × stiffness × the wheel's load. Forward slip is a slip ratio (wheel surface speed
// minus ground speed, over the ground speed or 1 m/s, whichever is more); sideways slip is the
// slip angle in radians.
struct WheelFrictionCurve {
    float extremum_slip = 0.4f;
    float extremum_value = 1.0f;
    float asymptote_slip = 0.8f;
    float asymptote_value = 0.5f;
    float stiffness = 1.0f;  // 0..; 1 is normal road grip, oil is about 0.25

    static WheelFrictionCurve forward_default() { return {}; }
    static WheelFrictionCurve sideways_default() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

// Suspension spring. The spring pushes with spring × (compression − target compression) plus
// damper × compression speed, never pulling.
struct JointSpring {
    float spring = 35000;  // N/m
    float damper = 4500;   // N·s/m
    float target_position =
        0.5f;  // 0 (fully extended) .. 1 (fully compressed): where it is at rest unloaded
};

// Where and how a wheel touches the ground.
struct WheelHit {
    Vec3 point;               // on the ground, where the ray met it
    Vec3 normal;              // of the ground
    Vec3 forward_dir;         // rolling direction, in the ground plane
    Vec3 sideways_dir;        // the wheel's right, in the ground plane
    float force = 0;          // suspension force, N (the tyre's load)
    float forward_slip = 0;   // slip ratio, positive while the wheel spins faster than the ground
    float sideways_slip = 0;  // slip angle in radians, positive while sliding to the right
    Collider* collider = nullptr;
};

}  // namespace vw
