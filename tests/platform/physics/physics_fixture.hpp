/*
 * Builds small physics scenes in code and advances them by hand. GoogleTest constructs a new
 * fixture for each test, so objects never carry over from one test to the next. An object is
 * created and placed first, then given a collider, then optionally a body; without a body its
 * collider stays static. The helpers return references, so a test can adjust the parts before it
 * steps the world.
 */
#pragma once
// A headless world with a few ways to put physical things in it, read like a scene:
//
//   Rigidbody& ball = body(sphere("Ball", {0, 5, 0}, 0.5f), 2.0f);
//   floor();
//   simulate(1.0);
#include <gtest/gtest.h>

#include <string>

#include "app/host.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "support/test_world.hpp"

namespace vw::test {

class PhysicsTest : public ::testing::Test {
  protected:
    // Used for working out expected values only. Nothing here hands it to the world, so it must
    // match the step the engine really runs.
    static constexpr float kDt = 0.02f;

    TestWorld world;

    Engine& engine() { return world.engine(); }
    PhysicsWorld& physics() { return world.host().physics(); }

    // The position is local when there is a parent and in world space otherwise: {3, 0, 0} under
    // an unturned, unscaled parent at {0, 10, 0} ends up at {3, 10, 0}.
    GameObject& object(const std::string& name, Vec3 position = {}, GameObject* parent = nullptr) {
        GameObject& o = engine().create_object(name, parent);
        if (parent)
            o.transform().set_local_position(position);
        else
            o.transform().set_position(position);
        return o;
    }
    GameObject& box(const std::string& name, Vec3 position, Vec3 size,
                    GameObject* parent = nullptr) {
        GameObject& o = object(name, position, parent);
        o.add_component<BoxCollider>().size = size;
        return o;
    }
    GameObject& sphere(const std::string& name, Vec3 position, float radius) {
        GameObject& o = object(name, position);
        o.add_component<SphereCollider>().radius = radius;
        return o;
    }
    Rigidbody& body(GameObject& o, float mass = 1) {
        Rigidbody& rb = o.add_component<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
    // A static slab 200 m across whose top is at height y.
    GameObject& floor(float y = 0) { return box("Floor", {0, y - 0.5f, 0}, {200, 1, 200}); }

    void simulate(double seconds) { world.step_seconds(seconds); }
    void steps(int n) { world.step(n); }
};

// Zero along +z and 90 along +x. The result jumps between 180 and -180, so two headings can be
// subtracted only if the turn between them doesn't cross that point.
inline float heading_degrees(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace vw::test
