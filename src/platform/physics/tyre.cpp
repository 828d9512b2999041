#include "platform/physics/tyre.hpp"

#include <algorithm>
#include <cmath>

namespace vw {

float friction_factor(const WheelFrictionCurve& c, float slip) {
    const float s = std::fabs(slip);
    const float es = std::max(c.extremum_slip, 1e-4f);
    if (s < es) {
        const float x = s / es;
        return c.extremum_value * x * (2 - x);  // zero slope at the peak
    }
    if (s >= c.asymptote_slip || c.asymptote_slip <= es) return c.asymptote_value;
    const float x = (s - es) / (c.asymptote_slip - es);
    return c.extremum_value + (c.asymptote_value - c.extremum_value) * x * x * (3 - 2 * x);
}

float spin_in_air(float omega, float inertia, float motor, float brake, float damping, float dt) {
    inertia = std::max(inertia, 1e-4f);
    // Spin friction implicitly, so a light wheel with a high rate stays stable.
    omega = (omega + motor / inertia * dt) / (1 + damping / inertia * dt);
    const float stop = std::max(brake, 0.0f) / inertia * dt;
    if (std::fabs(omega) <= stop) return 0;
    return omega - std::copysign(stop, omega);
}

namespace {

// The force F (N, on the body along the tyre) whose own slip at the end of the step gives F
// back through the curve: slip(F) = s0 - k·F and F = grip(slip). Solving it at the end of the
// step keeps a light wheel stable at a fixed 0.02 s, where reading the slip at the start
// would overshoot. Of several such forces the one nearest 0 is taken, so a spinning or
// locked wheel goes on sliding until the torques let it grip again.
template <class Grip>
float settle(float s0, float k, Grip grip) {
    if (s0 == 0) return 0;
    const float sign = s0 > 0 ? 1.0f : -1.0f;
    const float a = std::fabs(s0);
    if (k <= 0) return sign * grip(a);
    const float most = a / k;  // beyond it the slip would turn round
    auto h = [&](float f) { return grip(a - k * f) - f; };
    float lo = 0, hi = most;
    constexpr int kScan = 8;
    for (int i = 1; i <= kScan; ++i) {
        const float f = most * static_cast<float>(i) / kScan;
        if (h(f) <= 0) {
            hi = f;
            break;
        }
        lo = f;
    }
    for (int i = 0; i < 16; ++i) {
        const float mid = 0.5f * (lo + hi);
        (h(mid) > 0 ? lo : hi) = mid;
    }
    return sign * 0.5f * (lo + hi);
}

}  // namespace

TyreOutput solve_tyre(const TyreInput& in) {
    TyreOutput out;
    const float inertia = std::max(in.inertia, 1e-4f);
    const float r = in.radius, dt = in.dt;
    const float vx = in.forward_speed, vy = in.sideways_speed;
    const float load = std::max(in.load, 0.0f);
    const float inv_x = std::max(in.inv_mass_forward, 0.0f);
    const float ref = std::max(std::fabs(vx), kSlipSpeedFloor);
    auto forward_grip = [&](float slip) {
        return friction_factor(in.forward, slip) * in.forward.stiffness * load;
    };
    const float px = in.forward.extremum_value * in.forward.stiffness * load;
    const float py = in.sideways.extremum_value * in.sideways.stiffness * load;
    // A slip model needs some sliding to push at all, so near standstill a car on a slope
    // would creep. Below the slip floor speed the tyre grips like static friction instead,
    // fading to the curve at that speed: it stops the body outright while that takes no more
    // than its peak force. (Stopping just the contact would let the body roll on over it,
    // pitching on its springs.)
    const float creep = std::min(std::fabs(vx) / kSlipSpeedFloor, 1.0f);
    const float still = 1 - creep * creep;
    auto hold = [&](float curve, float speed, float inv_mass, float peak) {
        if (inv_mass <= 0) return curve;
        const float stop = -speed / (dt * inv_mass);
        return curve + (std::clamp(stop, -peak, peak) - curve) * still;
    };

    // Sideways: the slip angle as the step starts, no more force than stops the slide.
    out.sideways_slip = std::atan2(vy, ref);
    float fy = -std::copysign(
        friction_factor(in.sideways, out.sideways_slip) * in.sideways.stiffness * load,
        out.sideways_slip);
    if (out.sideways_slip == 0) fy = 0;
    if (in.inv_mass_sideways > 0) {
        const float stop = -vy / (dt * in.inv_mass_sideways);
        if (std::fabs(fy) > std::fabs(stop)) fy = stop;
        fy = hold(fy, vy, in.hold_inv_mass_sideways, py);
    }

    // Forward: the motor turns the wheel, the brake slows it (never past standing still),
    // and the tyre settles between wheel and ground.
    const float spin =
        (in.omega + in.motor_torque / inertia * dt) / (1 + in.damping_rate / inertia * dt);
    const float brake = std::max(in.brake_torque, 0.0f) / inertia * dt;  // spin it can take away
    const float roll_k = dt * (r * r / inertia + inv_x) / ref;
    float fx, omega;
    float turning = spin;  // the way a braked wheel may still turn
    bool held = false;     // the brake takes the tyre's whole pull
    if (std::fabs(spin) > brake) {
        omega = spin - std::copysign(brake, spin);
        fx = settle((omega * r - vx) / ref, roll_k, forward_grip);
        out.forward_slip = (omega * r - vx) / ref - roll_k * fx;
    } else {
        // The brake can hold the wheel: then only the ground gives way.
        const float left = brake - std::fabs(spin);  // brake not needed to stop the wheel
        omega = 0;
        fx = settle(-vx / ref, dt * inv_x / ref, forward_grip);
        fx = hold(fx, vx, in.hold_inv_mass_forward, px);
        out.forward_slip = -vx / ref - dt * inv_x / ref * fx;
        held = std::fabs(fx) * r * dt / inertia <= left;
        if (!held) {
            // The ground pulls the wheel round, against what is left of the brake.
            omega = -std::copysign(left, vx);
            turning = vx;
            fx = settle((omega * r - vx) / ref, roll_k, forward_grip);
            out.forward_slip = (omega * r - vx) / ref - roll_k * fx;
        }
    }
    // Both directions share one contact patch: keep the pair inside the ellipse of peaks.
    if (px > 0 && py > 0) {
        const float q = (fx / px) * (fx / px) + (fy / py) * (fy / py);
        if (q > 1) {
            fx /= std::sqrt(q);
            fy /= std::sqrt(q);
        }
    }

    if (held) {
        omega = 0;
    } else {
        omega -= fx * r / inertia * dt;
        if (in.brake_torque > 0 && omega * turning < 0) omega = 0;  // never turned backwards
    }
    out.forward_force = fx;
    out.sideways_force = fy;
    out.omega = omega;
    return out;
}

}  // namespace vw
