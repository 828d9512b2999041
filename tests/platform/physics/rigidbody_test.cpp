// Rigid bodies against the physics they promise: gravity, force modes, locks, drag, centre of
// mass, the spin cap, teleports and leaving and re-entering the world.
#include <cmath>
#include <functional>
#include <vector>

#include "physics_fixture.hpp"

namespace vw::test {
namespace {

using Rigidbodies = PhysicsTest;

TEST_F(Rigidbodies, FreeFallOverOneSecondMatchesGravity) {
    Rigidbody& ball = body(sphere("Ball", {0, 100, 0}, 0.5f), 3);
    simulate(1.0);
    EXPECT_NEAR(ball.velocity().y, -9.81f, 0.01f);
    // ½gt² = 4.905 m; a fixed 0.02 s step lands within 2 % of it.
    EXPECT_NEAR(100 - ball.transform().position().y, 4.905f, 0.1f);
    EXPECT_NEAR(ball.transform().position().x, 0, 1e-5f);
}

TEST_F(Rigidbodies, ForceModesChangeVelocityByMassOrNot) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected_dv;  // after one step, for a push of 10 along z
    };
    const Case cases[] = {
        {ForceMode::Force, 2, 10.0f / 2 * kDt},  // N over one step
        {ForceMode::Force, 50, 10.0f / 50 * kDt},
        {ForceMode::Acceleration, 2, 10 * kDt},  // mass ignored
        {ForceMode::Acceleration, 50, 10 * kDt},
        {ForceMode::Acceleration, 2000, 10 * kDt},
        {ForceMode::Impulse, 2, 10.0f / 2},  // N·s at once
        {ForceMode::Impulse, 50, 10.0f / 50},
        {ForceMode::VelocityChange, 2, 10},  // mass ignored, at once
        {ForceMode::VelocityChange, 2000, 10},
    };
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& rb = body(box("Crate", {x += 10, 50, 0}, {1, 1, 1}), c.mass);
        rb.use_gravity = false;
        rb.add_force({0, 0, 10}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().z, c.expected_dv, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << ", mass " << c.mass;
    }
}

TEST_F(Rigidbodies, AccelerationGivesTheSameSpeedToEveryMass) {
    Rigidbody& light = body(box("Light", {0, 50, 0}, {1, 1, 1}), 0.5f);
    Rigidbody& heavy = body(box("Heavy", {5, 50, 0}, {1, 1, 1}), 800);
    for (int i = 0; i < 50; ++i) {
        light.add_force({3, 0, 0}, ForceMode::Acceleration);
        heavy.add_force({3, 0, 0}, ForceMode::Acceleration);
        steps(1);
    }
    EXPECT_NEAR(light.velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(heavy.velocity().x, 3.0f, 1e-3f);
}

TEST_F(Rigidbodies, ALockedBodyMovesOnlyAlongZ) {
    floor();
    Rigidbody& car = body(box("Traffic", {0, 0.5f, 0}, {2, 1, 4}), 1000);
    car.set_constraints(RigidbodyConstraints::FreezePositionX |
                        RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotation);
    car.set_velocity({3, 2, 5});  // the locked parts are dropped
    for (int i = 0; i < 50; ++i) {
        car.add_force({50000, 0, 0});
        car.add_torque({0, 5000, 8000});
        car.add_force_at_position({0, 20000, 0}, car.transform().position() + Vec3{1, 0, 2});
        steps(1);
    }
    const Vec3 p = car.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_GT(p.z, 4.0f);  // still coasting along z
    EXPECT_LT(angle_between(car.transform().rotation(), Quat::identity()), 0.01f);
    EXPECT_NEAR(car.velocity().x, 0, 1e-5f);
    EXPECT_NEAR(car.angular_velocity().length(), 0, 1e-5f);
}

TEST_F(Rigidbodies, DragSlowsByOneOverOnePlusDragTimesDtEachStep) {
    Rigidbody& rb = body(box("Puck", {0, 10, 0}, {1, 1, 1}), 4);
    rb.use_gravity = false;
    rb.drag = 2;
    rb.angular_drag = 0.5f;
    rb.set_velocity({10, 0, 0});
    rb.set_angular_velocity({0, 3, 0});
    steps(50);
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 / (1 + 2 * kDt), 50.0f), 1e-3f);
    EXPECT_NEAR(rb.angular_velocity().y, 3 * std::pow(1 / (1 + 0.5f * kDt), 50.0f), 1e-3f);
}

TEST_F(Rigidbodies, ALowCentreOfMassKeepsATiltedColumnUpright) {
    // A 1 x 4 x 1 column stood on its edge, 30° over: past the tipping angle of its centroid
    // (14°) but not of a centre of mass 1.9 m lower (79°).
    floor();
    auto column = [&](const char* name, float x) -> Rigidbody& {
        GameObject& o = box(name, {x, 0, 0}, {1, 4, 1});
        const Quat tilt = Quat::euler(0, 0, 30);
        o.transform().set_rotation(tilt);
        o.transform().set_position(Vec3{x, 0.01f, 0} -
                                   tilt * Vec3{-0.5f, -2.0f, 0});  // on its low edge
        return body(o, 10);
    };
    Rigidbody& tall = column("Centroid", -10);
    Rigidbody& low = column("Low", 10);
    low.set_center_of_mass({0, -1.9f, 0});
    EXPECT_FALSE(low.automatic_center_of_mass);
    simulate(5);
    auto lean = [](Rigidbody& rb) {
        return std::acos(std::clamp(rb.transform().up().y, -1.0f, 1.0f)) * kRad2Deg;
    };
    EXPECT_GT(lean(tall), 80.0f);  // fell over
    EXPECT_LT(lean(low), 2.0f);    // swung back upright
}

TEST_F(Rigidbodies, TheCentreOfMassFollowsTheColliders) {
    GameObject& o = box("Dumbbell", {0, 10, 0}, {1, 1, 1});
    box("Weight", {3, 0, 0}, {1, 1, 1}, &o);  // the same volume, 3 m along x
    Rigidbody& rb = body(o, 2);
    rb.use_gravity = false;
    EXPECT_NEAR(rb.world_center_of_mass().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rb.center_of_mass.x, 1.5f, 1e-4f);  // reported once the body is in the world
    rb.set_center_of_mass({0, 0, 0});
    EXPECT_NEAR(rb.world_center_of_mass().x, 0, 1e-4f);
    rb.reset_center_of_mass();
    EXPECT_NEAR(rb.world_center_of_mass().x, 1.5f, 1e-4f);
}

TEST_F(Rigidbodies, MaximumAngularVelocityCapsASpin) {
    Rigidbody& fast = body(box("Default", {0, 10, 0}, {1, 1, 1}), 1);
    Rigidbody& slow = body(box("Capped", {5, 10, 0}, {1, 1, 1}), 1);
    fast.use_gravity = slow.use_gravity = false;
    slow.max_angular_velocity = 2;
    for (int i = 0; i < 20; ++i) {
        fast.add_torque({0, 1000, 0});
        slow.add_relative_torque({0, 100000, 0}, ForceMode::Acceleration);
        steps(1);
        EXPECT_LE(fast.angular_velocity().length(), 7.0f + 1e-4f);
        EXPECT_LE(slow.angular_velocity().length(), 2.0f + 1e-4f);
    }
    EXPECT_NEAR(fast.angular_velocity().y, 7.0f, 1e-3f);
    // One step at the cap turns the body by cap × dt, not by what the torque asked for.
    const float before = heading_degrees(slow.transform());
    steps(1);
    EXPECT_NEAR(heading_degrees(slow.transform()) - before, 2 * kDt * kRad2Deg, 0.05f);
}

TEST_F(Rigidbodies, MovingTheObjectTeleportsTheBodyKeepingItsVelocity) {
    GameObject& pool = object("Pool", {0, 0, 0});
    Rigidbody& car = body(box("Car", {0, 20, 0}, {2, 1, 4}), 1000);
    car.use_gravity = false;
    car.transform().set_parent(&pool.transform());
    car.set_velocity({0, 0, 10});
    steps(5);
    EXPECT_NEAR(car.transform().position().z, 1.0f, 1e-4f);

    car.transform().set_position({4, 20, 300});
    steps(1);
    EXPECT_NEAR(car.transform().position().z, 300.2f, 1e-3f);
    EXPECT_NEAR(car.transform().position().x, 4, 1e-4f);
    EXPECT_NEAR(car.velocity().z, 10, 1e-4f);

    // Moving the parent moves the body too.
    pool.transform().set_position({0, 0, 1000});
    steps(1);
    EXPECT_NEAR(car.transform().position().z, 1300.4f, 1e-2f);
    // A ray sees a moved object at once, before any step.
    car.transform().set_position({50, 20, 0});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({50, 30, 0}, {0, -1, 0}, 20, kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody(), &car);
}

TEST_F(Rigidbodies, ADeactivatedBodyLeavesTheWorldAndComesBackWithItsVelocity) {
    floor();
    Rigidbody& car = body(box("Car", {0, 5, 0}, {2, 1, 4}), 1000);
    car.use_gravity = false;
    car.set_velocity({0, 0, 6});
    steps(2);
    auto car_below = [&] {
        return physics().raycast({0, 10, car.transform().position().z}, {0, -1, 0}, 7, kAllLayers);
    };
    ASSERT_TRUE(car_below());
    const std::size_t bodies = physics().body_count();
    car.game_object().set_active(false);
    EXPECT_EQ(physics().body_count(), bodies - 1);
    EXPECT_FALSE(car.in_world());
    EXPECT_FALSE(car_below());
    const float z = car.transform().position().z;
    steps(10);
    EXPECT_EQ(car.transform().position().z, z);  // nothing moves it while away

    car.game_object().set_active(true);
    EXPECT_TRUE(car.in_world());
    EXPECT_TRUE(car_below());
    EXPECT_NEAR(car.velocity().z, 6, 1e-5f);
    steps(1);
    EXPECT_NEAR(car.transform().position().z, z + 6 * kDt, 1e-4f);
}

TEST_F(Rigidbodies, ADestroyedBodyIsGoneAtOnce) {
    Rigidbody& rb = body(box("Crate", {0, 0, 0}, {1, 1, 1}));
    steps(1);
    engine().destroy(rb.game_object());
    EXPECT_EQ(physics().body_count(), 0u);
    EXPECT_EQ(physics().collider_count(), 0u);
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers));
    steps(2);  // and the freed object leaves nothing behind
}

TEST_F(Rigidbodies, AKinematicBodyHoldsItsPlaceAndCarriesOthers) {
    Rigidbody& lift = body(box("Lift", {0, 1, 0}, {4, 1, 4}), 100);
    lift.is_kinematic = true;
    Rigidbody& crate = body(box("Crate", {0, 2.6f, 0}, {1, 1, 1}), 10);
    simulate(1);
    EXPECT_NEAR(lift.transform().position().y, 1, 1e-5f);
    EXPECT_NEAR(crate.transform().position().y, 2.0f, 0.02f);  // resting on it

    lift.is_kinematic = false;  // and falls once it is dynamic again
    simulate(0.5);
    EXPECT_LT(lift.transform().position().y, 0);
}

TEST_F(Rigidbodies, ABodyAddedLaterTakesOverItsObjectsColliders) {
    // As when a broken-off part gets a collider and then a body.
    GameObject& part = box("Part", {0, 10, 0}, {1, 1, 1});
    GameObject& tip = box("Tip", {2, 0, 0}, {1, 1, 1}, &part);
    EXPECT_EQ(physics().body_count(), 0u);
    Rigidbody& rb = body(part, 5);
    EXPECT_EQ(physics().body_count(), 1u);
    EXPECT_EQ(tip.get_component<BoxCollider>()->attached_rigidbody(), &rb);
    EXPECT_NEAR(rb.world_center_of_mass().x, 1, 1e-4f);
    simulate(0.5);
    EXPECT_LT(part.transform().position().y, 9);

    // A collider taken off reshapes the body; the body taken off leaves static colliders.
    engine().destroy(*tip.get_component<BoxCollider>());
    EXPECT_NEAR(rb.world_center_of_mass().x, 0, 1e-4f);
    engine().destroy(rb);
    steps(1);
    EXPECT_EQ(physics().body_count(), 0u);
    EXPECT_EQ(physics().collider_count(), 1u);
    const float y = part.transform().position().y;
    simulate(0.5);
    EXPECT_EQ(part.transform().position().y, y);
    EXPECT_TRUE(physics().raycast({0, y + 5, 0}, {0, -1, 0}, 10, kAllLayers));
}

TEST_F(Rigidbodies, ChangedColliderSettingsApplyAtTheNextStep) {
    floor();
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = body(crate, 10);
    simulate(0.5);
    BoxCollider& shape = *crate.get_component<BoxCollider>();
    shape.size = {1, 3, 1};  // grows through the floor and is pushed out of it
    simulate(1);
    EXPECT_NEAR(rb.transform().position().y, 1.5f, 0.05f);
    shape.is_trigger = true;  // no longer solid: falls through
    simulate(1);
    EXPECT_LT(rb.transform().position().y, -1);
}

TEST_F(Rigidbodies, EveryShapeComesToRestOnItsSurface) {
    floor();
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
        float rest_height;  // of the object's origin
    };
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             o.add_component<BoxCollider>().size = {1, 0.4f, 2};
         },
         0.2f},
        {"sphere", [](GameObject& o) { o.add_component<SphereCollider>().radius = 0.3f; }, 0.3f},
        {"capsule lying",
         [](GameObject& o) {
             auto& c = o.add_component<CapsuleCollider>();
             c.radius = 0.25f;
             c.direction = 0;
         },
         0.25f},
        {"convex mesh",
         [](GameObject& o) {
             auto& m = o.add_component<MeshCollider>();
             m.primitive = "box";
             m.size = {1, 0.6f, 1};
             m.convex = true;
         },
         0.3f},
    };
    std::vector<Rigidbody*> bodies;
    float x = 0;
    for (const Case& c : cases) {
        GameObject& o = object(c.what, {x += 5, 2, 0});
        c.make(o);
        bodies.push_back(&body(o, 20));
    }
    simulate(3);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].rest_height, 0.01f)
            << cases[i].what;
}

}  // namespace
}  // namespace vw::test
