#pragma once
// The tyre model of the wheel collider, free of any physics library so it can be tested on
// its own: grip from slip through the friction curves, scaled by load, and the wheel's spin.
#include "platform/physics/wheel_types.hpp"

namespace vw {

// Force factor of a friction curve at a slip (its sign is ignored): rises smoothly from 0 to
// extremum_value at extremum_slip, eases to asymptote_value at asymptote_slip, then stays.
float friction_factor(const WheelFrictionCurve& curve, float slip);

// Below this ground speed, slip is measured against it instead, so that a wheel at rest has
// a finite slip (m/s).
inline constexpr float kSlipSpeedFloor = 1.0f;

struct TyreInput {
    float omega = 0;           // wheel spin, rad/s
    float radius = 0.5f;       // m
    float inertia = 2.5f;      // kg·m²
    float motor_torque = 0;    // N·m
    float brake_torque = 0;    // N·m
    float damping_rate = 0;    // N·m·s
    float forward_speed = 0;   // ground-relative speed of the contact along the tyre, m/s
    float sideways_speed = 0;  // and across it (positive to the right)
    float load = 0;            // N
    WheelFrictionCurve forward = WheelFrictionCurve::forward_default();
    WheelFrictionCurve sideways = WheelFrictionCurve::sideways_default();
    float dt = 0.02f;
    // How easily the body gives way at the contact along each direction (1/kg), counting the
    // other grounded wheels that push it in the same step. 0: the body does not move.
    float inv_mass_forward = 0;
    float inv_mass_sideways = 0;
    // The same for the body's centre of mass alone: what standing still has to stop.
    float hold_inv_mass_forward = 0;
    float hold_inv_mass_sideways = 0;
};

struct TyreOutput {
    float forward_force = 0;   // N along the tyre, on the body
    float sideways_force = 0;  // N across it
    float omega = 0;           // spin after the step
    float forward_slip = 0;
    float sideways_slip = 0;
};

// One step of a wheel touching the ground. The forward force is the one the curve gives at
// the slip the step ends with (so a light wheel cannot overshoot into shaking at a fixed
// 0.02 s, and a brake that can hold the wheel holds it); the sideways force never exceeds the
// one that stops the slide within the step.
TyreOutput solve_tyre(const TyreInput& in);

// One step of a wheel in the air: motor, brake and spin friction only.
float spin_in_air(float omega, float inertia, float motor_torque, float brake_torque,
                  float damping_rate, float dt);

}  // namespace vw
