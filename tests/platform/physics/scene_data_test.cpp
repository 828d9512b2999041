// Physics components as scene data writes them, and copies of them.
#include <nlohmann/json.hpp>

#include "physics_fixture.hpp"

namespace vw::test {
namespace {

using PhysicsData = PhysicsTest;

// Shared by the loading and copying tests. The wheel gives only some of its fields, to show that
// nested settings merge with the defaults. The sensor has no transform, so it is centred on the
// car.
const char* kScene = R"({"objects": [
  {"name": "Road", "layer": "Road",
   "components": [{"type": "MeshCollider", "primitive": "plane", "size": [100, 0, 100]}]},
  {"name": "Traffic", "layer": "TrafficCar", "transform": {"position": [0, 2, 0]},
   "components": [
     {"type": "Rigidbody", "mass": 900, "drag": 0.1, "constraints": ["FreezePositionX", "FreezeRotation"],
      "automatic_center_of_mass": false, "center_of_mass": [0, -0.2, 0]},
     {"type": "BoxCollider", "size": [2, 1, 4]}],
   "children": [
     {"name": "Wheel", "transform": {"position": [0.8, 0, 1.3]},
      "components": [{"type": "WheelCollider", "radius": 0.4,
                      "sideways_friction": {"stiffness": 0.5}, "suspension_spring": {"spring": 20000}}]},
     {"name": "Sensor", "components": [{"type": "SphereCollider", "is_trigger": true, "radius": 3}]}]}
]})";

TEST_F(PhysicsData, FieldsLoadByTheirSceneNames) {
    // The message is evaluated only if loading fails, so front() isn't called on an empty list
    // after a good load.
    ASSERT_TRUE(world.load(kScene)) << world.errors().front();
    Rigidbody& rb = world.component<Rigidbody>("Traffic");
    EXPECT_EQ(rb.mass, 900);
    EXPECT_EQ(rb.constraint_flags(),
              RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // The local centre {0, -0.2, 0} is added to the object's height of 2, giving 1.8. With the
    // automatic centre off, the colliders don't shift it.
    EXPECT_NEAR(distance(rb.world_center_of_mass(), {0, 1.8f, 0}), 0, 1e-5f);
    // Flags are combined bits in memory but read back as a list of names, in the form the scene
    // uses.
    EXPECT_EQ(world.field("Traffic", "Rigidbody.constraints"),
              nlohmann::json::parse(R"(["FreezePositionX", "FreezeRotation"])"));

    WheelCollider& w = world.component<WheelCollider>("Traffic/Wheel");
    EXPECT_EQ(w.radius, 0.4f);
    EXPECT_EQ(w.sideways_friction.stiffness, 0.5f);
    EXPECT_EQ(w.sideways_friction.extremum_slip, 0.2f);  // the rest keep their defaults
    EXPECT_EQ(w.suspension_spring.spring, 20000);
    EXPECT_EQ(w.suspension_spring.damper, 4500);
    // The wheel has no body of its own and attaches to the one on its parent.
    EXPECT_EQ(w.attached_rigidbody(), &rb);

    // The sensor rides with the body; rays see it only when they ask for triggers.
    RaycastHit hit;
    // The sensor's sphere reaches up to 2 + 3 = 5 and the car's box only to 2.5, so a ray from
    // above meets the sensor first.
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20, kAllLayers, hit, true));
    EXPECT_EQ(hit.game_object()->name(), "Sensor");
    EXPECT_EQ(hit.rigidbody(), &rb);
    // The same ray without the trigger flag passes through the sphere and stops at the box.
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20, kAllLayers, hit));
    EXPECT_EQ(hit.game_object()->name(), "Traffic");

    simulate(1);  // locked on x and in rotation, it still falls onto the road and rests
    EXPECT_NEAR(rb.transform().position().x, 0, 1e-5f);
}

TEST_F(PhysicsData, ACopyGetsABodyOfItsOwn) {
    ASSERT_TRUE(world.load(kScene));
    GameObject& original = world.object("Traffic");
    GameObject* copy = engine().instantiate(original);
    ASSERT_TRUE(copy);
    // Moved aside so that the copy's centre of mass can be told from the original's by x alone.
    copy->transform().set_position({10, 2, 0});
    Rigidbody* rb = copy->get_component<Rigidbody>();
    EXPECT_EQ(physics().body_count(), 2u);
    // The copied wheel must find the copied body; a link still pointing at the original would fail
    // here.
    EXPECT_EQ(copy->transform()
                  .find("Wheel")
                  ->game_object()
                  .get_component<WheelCollider>()
                  ->attached_rigidbody(),
              rb);
    EXPECT_EQ(rb->constraint_flags(), original.get_component<Rigidbody>()->constraint_flags());
    // Follows the new position before any step has run.
    EXPECT_NEAR(rb->world_center_of_mass().x, 10, 1e-5f);
}

TEST_F(PhysicsData, AnUnknownPrimitiveIsNamed) {
    ASSERT_TRUE(world.load(R"({"objects": [{"name": "Bad", "components": [
        {"type": "MeshCollider", "primitive": "torus"}]}]})"));
    // The scene loads even with the unknown name. The error is expected once the colliders have
    // been synced, so no step is needed.
    physics().sync();
    // Must stop the test on a mismatch, because the next lines index the first entry. It also
    // checks that the problem is logged just once.
    ASSERT_EQ(world.logged_errors().size(), 1u);
    // The message has to give the object and component as well as the bad value, so the entry can
    // be found in the scene.
    EXPECT_NE(world.logged_errors()[0].find("Bad/MeshCollider"), std::string::npos);
    EXPECT_NE(world.logged_errors()[0].find("torus"), std::string::npos);
}

}  // namespace
}  // namespace vw::test
