// A four-wheel test car on a flat floor: it rests on its springs, drives, brakes, turns and
// slides like a car, and its wheels report what the vehicle code reads.
#include <array>
#include <cmath>

#include "physics_fixture.hpp"

namespace vw::test {
namespace {

constexpr float kMass = 1200;     // kg
constexpr float kRadius = 0.35f;  // m
constexpr float kTravel = 0.3f;   // m
constexpr float kSpring = 50000;  // N/m
constexpr float kTarget = 0.5f;
constexpr float kWheelMass = 20;  // kg
constexpr float kCentreY = 0.1f;  // wheel centres sit inside the body box, 0.1 m up
constexpr float kG = 9.81f;
// Each spring carries a quarter of the car at rest.
constexpr float kRestCompression = kTarget * kTravel + kMass * kG / 4 / kSpring;
constexpr float kRestExtension = kTravel - kRestCompression;
constexpr float kRestHeight = kRadius + kRestExtension - kCentreY;  // of the car's origin

class Wheels : public PhysicsTest {
  protected:
    struct Car {
        Rigidbody* rb = nullptr;
        std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
        WheelCollider& front_left() const { return *wheels[0]; }
        Vec3 position() const { return rb->transform().position(); }
        float forward_speed() const { return rb->velocity().dot(rb->transform().forward()); }
        void motor(float rear) const { wheels[2]->motor_torque = wheels[3]->motor_torque = rear; }
        void brake(float all) const {
            for (WheelCollider* w : wheels) w->brake_torque = all;
        }
        void steer(float degrees) const {
            wheels[0]->steer_angle = wheels[1]->steer_angle = degrees;
        }
    };

    void SetUp() override { floor(); }

    Car car(Vec3 at) {
        Car c;
        GameObject& root = object("Car", at);
        box("Body", {0, 0.3f, 0}, {1.8f, 0.6f, 4.0f}, &root);
        const Vec3 spots[4] = {{-0.8f, kCentreY, 1.3f},
                               {0.8f, kCentreY, 1.3f},
                               {-0.8f, kCentreY, -1.3f},
                               {0.8f, kCentreY, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            WheelCollider& w = object("Wheel", spots[i], &root).add_component<WheelCollider>();
            w.radius = kRadius;
            w.suspension_distance = kTravel;
            w.suspension_spring = {kSpring, 5000, kTarget};
            w.mass = kWheelMass;
            c.wheels[i] = &w;
        }
        c.rb = &body(root, kMass);
        c.rb->set_center_of_mass({0, kCentreY, 0});
        return c;
    }
    // A car already rolling at `speed` along +z, wheels turning with the ground.
    Car rolling_car(Vec3 at, float speed) {
        Car c = car(at + Vec3{0, kRestHeight, 0});
        simulate(1);
        c.rb->set_velocity({0, 0, speed});
        simulate(0.5);
        return c;
    }
};

TEST_F(Wheels, ACarRestsAtTheSpringsEquilibrium) {
    Car c = car({0, kRestHeight + 0.2f, 0});
    simulate(3);
    EXPECT_NEAR(c.position().y, kRestHeight, 2e-3f);
    EXPECT_LT(c.rb->velocity().length(), 1e-3f);
    for (WheelCollider* w : c.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->get_ground_hit(hit));
        EXPECT_NEAR(hit.force, kMass * kG / 4, kMass * kG / 4 * 0.01f);
        EXPECT_NEAR(hit.point.y, 0, 1e-5f);
        EXPECT_NEAR(distance(hit.normal, Vec3::up()), 0, 1e-5f);
        EXPECT_NEAR(distance(hit.forward_dir, Vec3::forward()), 0, 1e-3f);
        EXPECT_NEAR(distance(hit.sideways_dir, Vec3::right()), 0, 1e-3f);
        EXPECT_EQ(hit.collider, engine().find("Floor")->get_component<BoxCollider>());
        EXPECT_NEAR(w->suspension_travel(), kRestExtension / kTravel, 0.01f);
        // What anti-roll bars compute from the contact, exactly.
        const float y = w->transform().inverse_transform_point(hit.point).y;
        EXPECT_NEAR((-y - kRadius) / kTravel, w->suspension_travel(), 1e-4f);
        Vec3 pos;
        Quat rot;
        w->get_world_pose(pos, rot);
        EXPECT_NEAR(pos.y, kRadius, 2e-3f);  // the visual touches the floor
        EXPECT_NEAR(w->rpm(), 0, 0.01f);
    }
}

TEST_F(Wheels, MotorTorqueAcceleratesTheCarAsTheTyresAllow) {
    Car c = car({0, kRestHeight, 0});
    simulate(1);
    const float torque = 400;  // per rear wheel
    c.motor(torque);
    simulate(3);
    // Drive force 2T/r against the car plus the spin inertia of four wheels.
    const float inertia = 0.5f * kWheelMass * kRadius * kRadius;
    const float expected = 2 * torque / kRadius / (kMass + 4 * inertia / (kRadius * kRadius)) * 3;
    EXPECT_NEAR(c.forward_speed(), expected, expected * 0.05f);
    EXPECT_NEAR(c.position().x, 0, 0.02f);
    EXPECT_NEAR(heading_degrees(c.rb->transform()), 0, 0.2f);
    WheelHit rear;
    ASSERT_TRUE(c.wheels[2]->get_ground_hit(rear));
    EXPECT_GT(rear.forward_slip, 0);  // driven wheels turn a little faster than the ground
}

TEST_F(Wheels, BrakeTorqueStopsTheCarWithinItsStoppingDistance) {
    Car c = rolling_car({0, 0, 0}, 12);
    const float v0 = c.forward_speed(), z0 = c.position().z;
    const float torque = 600;  // per wheel: below what locks a wheel
    c.brake(torque);
    simulate(4);
    EXPECT_LT(c.rb->velocity().length(), 0.05f);
    for (WheelCollider* w : c.wheels) EXPECT_NEAR(w->rpm(), 0, 0.5f);
    const float inertia = 0.5f * kWheelMass * kRadius * kRadius;
    const float decel = 4 * torque / kRadius / (kMass + 4 * inertia / (kRadius * kRadius));
    EXPECT_NEAR(c.position().z - z0, v0 * v0 / (2 * decel), v0 * v0 / (2 * decel) * 0.1f);
}

TEST_F(Wheels, SteeringTurnsTheCarTowardsTheWheels) {
    for (float steer : {15.0f, -15.0f}) {
        Car c = rolling_car({steer * 3, 0, 0}, 8);
        c.steer(steer);
        simulate(1);
        const float heading = heading_degrees(c.rb->transform());
        // At most what the wheels' geometry allows (v/L·tan δ ≈ 47° in 1 s), at least half.
        EXPECT_GT(heading * (steer > 0 ? 1 : -1), 20.0f) << steer;
        EXPECT_LT(heading * (steer > 0 ? 1 : -1), 50.0f) << steer;
        EXPECT_GT((c.position().x - steer * 3) * steer, 0) << steer;
        c.rb->game_object().set_active(false);
    }
}

TEST_F(Wheels, LowSidewaysStiffnessSlidesFurther) {
    auto drift = [&](float stiffness, float x) {
        Car c = rolling_car({x, 0, 0}, 15);
        for (WheelCollider* w : c.wheels) w->sideways_friction.stiffness = stiffness;
        c.rb->set_velocity(c.rb->velocity() + Vec3{4, 0, 0});
        const float x0 = c.position().x;
        simulate(0.5);
        c.rb->game_object().set_active(false);
        return c.position().x - x0;
    };
    const float grippy = drift(1.0f, -20), oily = drift(0.25f, 20);
    EXPECT_GT(grippy, 0.1f);
    EXPECT_GT(oily, 1.5f * grippy);
}

TEST_F(Wheels, RpmMatchesTheGroundSpeedWhenRollingFreely) {
    Car c = rolling_car({0, 0, 0}, 10);
    simulate(1);
    const float expected = c.forward_speed() / (2 * kPi * kRadius) * 60;
    for (WheelCollider* w : c.wheels) EXPECT_NEAR(w->rpm(), expected, expected * 0.005f);
    EXPECT_GT(expected, 200);
}

TEST_F(Wheels, AWheelInTheAirHangsAtFullTravelAndSpinsFreely) {
    Car c = car({0, 20, 0});
    c.rb->use_gravity = false;
    c.motor(10);
    simulate(1);
    WheelCollider& rear = *c.wheels[2];
    WheelHit hit;
    EXPECT_FALSE(rear.is_grounded());
    EXPECT_FALSE(rear.get_ground_hit(hit));
    EXPECT_EQ(rear.suspension_travel(), 1);
    Vec3 pos;
    Quat rot;
    rear.get_world_pose(pos, rot);
    EXPECT_NEAR(pos.y, 20 + kCentreY - kTravel, 1e-4f);
    // 10 N·m on a 1.225 kg·m² wheel for 1 s, against the spin friction of 0.25 N·m·s.
    const float inertia = 0.5f * kWheelMass * kRadius * kRadius;
    EXPECT_NEAR(rear.angular_velocity(), 10 / 0.25f * (1 - std::exp(-0.25f / inertia)), 0.05f);
    EXPECT_NEAR(c.wheels[0]->angular_velocity(), 0, 1e-5f);
}

TEST_F(Wheels, ADisabledWheelNeitherCastsNorPushes) {
    Car c = car({0, kRestHeight, 0});
    simulate(1);
    c.front_left().set_enabled(false);
    c.wheels[1]->game_object().set_active(false);
    simulate(1);
    EXPECT_FALSE(c.front_left().is_grounded());
    // The front rests on its body now, the rear still on its springs.
    EXPECT_LT(c.rb->transform().forward().y, -0.05f);
}

TEST_F(Wheels, BrakesHoldTheCarOnASlope) {
    // A 6° slope, down towards +z, by tilting gravity.
    const float slope = 6 * kDeg2Rad;
    physics().set_gravity({0, -kG * std::cos(slope), kG * std::sin(slope)});
    Car held = car({-5, kRestHeight, 0});
    Car loose = car({5, kRestHeight, 0});
    held.brake(600);
    simulate(1);
    const float z_held = held.position().z, z_loose = loose.position().z;
    simulate(3);
    EXPECT_NEAR(held.position().z, z_held, 0.01f);
    EXPECT_LT(held.rb->velocity().length(), 0.01f);
    EXPECT_GT(loose.position().z - z_loose, 3.0f);  // rolls away: ½ g sin 6° t² ≈ 4.6 m
}

}  // namespace
}  // namespace vw::test
