// The tyre model on its own: the friction curve's shape and one step of a wheel on the ground.
#include "platform/physics/tyre.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vw {
namespace {

TEST(FrictionCurve, GripPeaksAtTheExtremumAndSettlesOnTheAsymptote) {
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Row {
        float slip, factor;
    };
    const Row rows[] = {
        {0, 0},         // no slip, no grip
        {0.2f, 0.75f},  // halfway up: the rise is x(2 - x)
        {0.4f, 1.0f},   // the peak
        {-0.4f, 1.0f},  // either direction
        {0.6f, 0.75f},  // halfway down, eased
        {0.8f, 0.5f},   // the asymptote
        {5.0f, 0.5f},   // and beyond
    };
    for (const Row& r : rows) EXPECT_NEAR(friction_factor(c, r.slip), r.factor, 1e-5f) << r.slip;
    float last = 0;
    for (float s = 0; s <= 0.4f; s += 0.01f) {
        EXPECT_GE(friction_factor(c, s), last - 1e-6f);
        last = friction_factor(c, s);
    }
    EXPECT_NEAR(friction_factor({0.4f, 1, 0.2f, 0.5f, 1}, 0.5f), 0.5f,
                1e-6f);  // asymptote before the peak
}

TyreInput on_ground(float omega, float speed, float load = 3000) {
    TyreInput in;
    in.omega = omega;
    in.radius = 0.35f;
    in.inertia = 1.225f;
    in.forward_speed = speed;
    in.load = load;
    in.inv_mass_forward = in.inv_mass_sideways = 4.0f / 1200;
    return in;
}

TEST(Tyre, AWheelRollingWithTheGroundPushesNothing) {
    const TyreOutput out = solve_tyre(on_ground(10 / 0.35f, 10));
    EXPECT_NEAR(out.forward_force, 0, 1e-2f);
    EXPECT_NEAR(out.sideways_force, 0, 1e-6f);
    EXPECT_NEAR(out.omega * 0.35f, 10, 1e-4f);
}

TEST(Tyre, ALockedWheelSlidesAtTheAsymptoteScaledByLoadAndStiffness) {
    TyreInput in = on_ground(0, 20);
    in.brake_torque = 5000;
    in.forward.stiffness = 0.8f;
    const TyreOutput out = solve_tyre(in);
    EXPECT_NEAR(out.forward_slip, -1, 0.01f);
    EXPECT_NEAR(out.forward_force, -0.5f * 0.8f * 3000, 0.5f);
    in.load = 1500;
    EXPECT_NEAR(solve_tyre(in).forward_force, -0.5f * 0.8f * 1500, 0.5f);
}

TEST(Tyre, SidewaysGripOpposesTheSlide) {
    TyreInput in = on_ground(10 / 0.35f, 10);
    in.sideways_speed = 10 * std::tan(0.2f);  // at the extremum slip angle
    const TyreOutput out = solve_tyre(in);
    EXPECT_NEAR(out.sideways_slip, 0.2f, 1e-5f);
    EXPECT_NEAR(out.sideways_force, -3000, 1.0f);
    in.sideways.stiffness = 0.25f;
    EXPECT_NEAR(solve_tyre(in).sideways_force, -750, 1.0f);
}

TEST(Tyre, ForcesNeverOvershootTheSlipTheyCancel) {
    // Almost at rest: the curve would push with thousands of newtons, but a step only needs
    // the force that stops the slide.
    TyreInput in = on_ground(0, 0);
    in.sideways_speed = 0.01f;
    const TyreOutput out = solve_tyre(in);
    EXPECT_NEAR(out.sideways_force, -0.01f / (in.dt * in.inv_mass_sideways), 1e-3f);
    // Under a heavy load a small spin-up would push hard enough to leave the ground behind
    // the wheel; the step ends with the wheel still a little ahead of the ground instead.
    TyreInput heavy = on_ground(10.1f / 0.35f, 10, 100000);
    const TyreOutput h = solve_tyre(heavy);
    const float ground_after = 10 + h.forward_force * heavy.inv_mass_forward * heavy.dt;
    EXPECT_GT(h.forward_force, 0);
    EXPECT_GE(h.omega * heavy.radius, ground_after);
    EXPECT_LT(h.omega * heavy.radius - ground_after, 0.01f);
}

TEST(Tyre, SpinAndSideGripShareOnePatch) {
    TyreInput in = on_ground(10 / 0.35f, 10);
    in.sideways_speed = 10 * std::tan(0.2f);
    const float side_alone = solve_tyre(in).sideways_force;
    in.motor_torque = 2000;  // wheelspin
    const TyreOutput both = solve_tyre(in);
    EXPECT_GT(both.forward_slip, 0.4f);
    EXPECT_LT(std::fabs(both.sideways_force), 0.95f * std::fabs(side_alone));
    const float fx = both.forward_force / 3000, fy = both.sideways_force / 3000;
    EXPECT_NEAR(fx * fx + fy * fy, 1, 1e-3f);  // on the ellipse of the two peaks
}

TEST(Tyre, InTheAirMotorAndBrakeAloneTurnTheWheel) {
    EXPECT_NEAR(spin_in_air(0, 2, 10, 0, 0, 0.02f), 0.1f, 1e-6f);
    EXPECT_EQ(spin_in_air(5, 2, 0, 1000, 0, 0.02f), 0);  // a brake stops it, never reverses it
    EXPECT_NEAR(spin_in_air(5, 2, 0, 100, 0, 0.02f), 4, 1e-5f);
}

}  // namespace
}  // namespace vw
