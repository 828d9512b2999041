// Ray casts: exact hits on every kind of shape, triggers, rays that start inside, and what a
// hit tells about the thing it hit.
#include <functional>

#include "physics_fixture.hpp"

namespace vw::test {
namespace {

using Raycasts = PhysicsTest;

TEST_F(Raycasts, EveryShapeIsHitAtItsSurface) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> make;
        Vec3 from;  // relative to the object
        Vec3 dir;
        float distance;
        // Unit length and pointing out of the shape. For the grazed sphere, x = 0.6 on a radius of
        // 1 gives a height of sqrt(1 - 0.36) = 0.8, hence the distance 5 - 0.8 = 4.2 and the
        // normal {0.6, 0.8, 0}.
        Vec3 normal;
    };
    const Case cases[] = {
        {"box from above",
         [](GameObject& o) {
             // Sizes are full extents: a height of 1 puts the top at 0.5, and 5 - 0.5 = 4.5.
             o.add_component<BoxCollider>().size = {2, 1, 4};
         },
         {0, 5, 0},
         {0, -1, 0},
         4.5f,
         {0, 1, 0}},
        {"turned box",
         [](GameObject& o) {
             o.add_component<BoxCollider>().size = {2, 1, 4};
             // The quarter turn lays the 4 m side along x, so the face is at x = 2 and the ray
             // travels 3; without the turn it would travel 4.
             o.transform().set_rotation(Quat::euler(0, 90, 0));
         },
         {5, 0, 0},
         {-1, 0, 0},
         3,
         {1, 0, 0}},
        {"scaled box",
         [](GameObject& o) {
             // The size is left at its default. A distance of 4 means the top is at y = 1, which
             // is a default height of 1 doubled by the scale.
             o.add_component<BoxCollider>();
             o.transform().set_local_scale({2, 2, 2});
         },
         {0, 5, 0},
         {0, -1, 0},
         4,
         {0, 1, 0}},
        {"sphere off its centre",
         [](GameObject& o) {
             auto& s = o.add_component<SphereCollider>();
             s.radius = 1;
             // The offset adds to the radius: the top is at 1 + 1 = 2, which leaves 3 m for the
             // ray.
             s.center = {0, 1, 0};
         },
         {0, 5, 0},
         {0, -1, 0},
         3,
         {0, 1, 0}},
        {"sphere grazed",
         [](GameObject& o) { o.add_component<SphereCollider>().radius = 1; },
         {0.6f, 5, 0},
         {0, -1, 0},
         4.2f,
         {0.6f, 0.8f, 0}},
        {"capsule cap",
         [](GameObject& o) {
             auto& c = o.add_component<CapsuleCollider>();
             c.radius = 0.5f;
             // The height includes both caps, so the tip is at 1.5 and not at 1.5 plus the radius.
             c.height = 3;
         },
         {0, 5, 0},
         {0, -1, 0},
         3.5f,
         {0, 1, 0}},
        {"capsule side",
         [](GameObject& o) {
             auto& c = o.add_component<CapsuleCollider>();
             c.radius = 0.5f;
             // The straight side ends at 1.5 - 0.5 = 1. A ray at y = 0.9 is just below that, where
             // the normal is still exactly sideways.
             c.height = 3;
         },
         {5, 0.9f, 0},
         {-1, 0, 0},
         4.5f,
         {1, 0, 0}},
        {"capsule along z",
         [](GameObject& o) {
             auto& c = o.add_component<CapsuleCollider>();
             c.height = 3;
             // Axis 2 is z. The end sits at half the height, 1.5, so the default radius doesn't
             // enter into the expected distance.
             c.direction = 2;
         },
         {0, 0, 5},
         {0, 0, -1},
         3.5f,
         {0, 0, 1}},
        {"convex box mesh",
         [](GameObject& o) {
             auto& m = o.add_component<MeshCollider>();
             m.primitive = "box";
             m.size = {2, 2, 2};
             m.convex = true;
         },
         {0, 5, 0},
         {0, -1, 0},
         4,
         {0, 1, 0}},
        {"convex cylinder mesh",
         [](GameObject& o) {
             auto& m = o.add_component<MeshCollider>();
             m.primitive = "cylinder";
             m.size = {2, 2, 2};
             m.convex = true;
         },
         {0, 5, 0},
         {0, -1, 0},
         4,
         {0, 1, 0}},
        {"plane mesh",
         [](GameObject& o) {
             auto& m = o.add_component<MeshCollider>();
             m.primitive = "plane";
             // The plane has no thickness, so the ray travels the full 5 m down to the height of
             // the object's origin.
             m.size = {10, 0, 10};
         },
         {1, 5, 1},
         {0, -1, 0},
         5,
         {0, 1, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Objects from earlier cases stay in the world. The 50 m spacing keeps each one behind the
        // current object on a sideways ray, so the nearest hit is still the right one.
        GameObject& o = object(c.what, {x += 50, 0, 0});
        c.make(o);
        RaycastHit hit;
        // Stops the test on a miss, since the checks below read the hit.
        ASSERT_TRUE(
            physics().raycast(o.transform().position() + c.from, c.dir, 100, kAllLayers, hit))
            << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        // Multiplying by the distance gives the hit point only because each direction in the table
        // has unit length.
        EXPECT_NEAR(distance(hit.point, o.transform().position() + c.from + c.dir * c.distance), 0,
                    1e-3f)
            << c.what;
        EXPECT_NEAR(distance(hit.normal, c.normal), 0, 1e-3f) << c.what;
        EXPECT_EQ(hit.game_object(), &o) << c.what;
        // The same ray cut 1 cm short must miss, which shows that the length limit is respected.
        EXPECT_FALSE(physics().raycast(o.transform().position() + c.from, c.dir, c.distance - 0.01f,
                                       kAllLayers))
            << c.what;
    }
}

TEST_F(Raycasts, AMeshIsOnlyHitFromItsFront) {
    auto& m = object("Road").add_component<MeshCollider>();
    m.primitive = "plane";
    m.size = {10, 0, 10};
    EXPECT_TRUE(physics().raycast({0, 1, 0}, {0, -1, 0}, 5));
    // The plane faces up, so a ray from below meets only its back and goes through.
    EXPECT_FALSE(physics().raycast({0, -1, 0}, {0, 1, 0}, 5));
}

TEST_F(Raycasts, TriggersAreSkippedUnlessAskedFor) {
    box("Wall", {0, 0, 10}, {4, 4, 1});
    // The zone's near face is at z = 4.5 and the wall's at 9.5, so the zone would win if triggers
    // counted. The flag is set after the collider was added and must be seen without a step.
    box("Zone", {0, 0, 5}, {4, 4, 1}).get_component<BoxCollider>()->is_trigger = true;
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
    EXPECT_EQ(hit.game_object()->name(), "Wall");
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit, true));
    EXPECT_EQ(hit.game_object()->name(), "Zone");
}

TEST_F(Raycasts, ARayFromInsideAColliderPassesOutOfIt) {
    // A traffic car looking ahead from its own centre sees the car in front, not itself.
    Rigidbody& own = body(box("Own", {0, 0, 0}, {2, 1, 4}));
    box("Ahead", {0, 0, 8}, {2, 1, 4});
    own.use_gravity = false;
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.game_object()->name(), "Ahead");
    // The rear face of the car ahead is at 8 - 2 = 6. Counting the ray's own box would have given
    // its front face, at 2.
    EXPECT_NEAR(hit.distance, 6, 1e-4f);
    auto& s = object("Ball", {0, 0, 30}).add_component<SphereCollider>();
    s.radius = 1;
    // Starting at the centre, the ray leaves the sphere 1 m up, and that way out isn't reported as
    // a hit.
    EXPECT_FALSE(physics().raycast({0, 0, 30}, {0, 1, 0}, 10));
}

TEST_F(Raycasts, AHitNamesTheColliderItsObjectAndItsBody) {
    GameObject& car = object("Car", {0, 0, 0});
    GameObject& shell = box("Shell", {0, 0.5f, 0}, {2, 1, 4}, &car);
    // The body sits on the parent and the collider on the child, so the hit has to report two
    // different objects.
    Rigidbody& rb = body(car, 1000);
    RaycastHit hit;
    ASSERT_TRUE(
        physics().raycast({0, 10, 0}, {0, -2, 0}, 20, kAllLayers, hit));  // any length of direction
    // The shell's top is at 0.5 + 0.5 = 1, so the distance is 9 m. It is measured in metres and
    // not in multiples of the direction's length, which would give 4.5.
    EXPECT_EQ(hit.collider, shell.get_component<BoxCollider>());
    EXPECT_EQ(hit.game_object(), &shell);
    EXPECT_EQ(hit.transform(), &shell.transform());
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, 0, 0}, 20));  // no direction, no hit
}

TEST_F(Raycasts, DebugLinesShowRaysAndWheelsOnlyWhenAskedFor) {
    floor();
    GameObject& car = object("Car", {0, 0.6f, 0});  // the wheel reaches the floor
    object("Wheel", {0, 0, 0}, &car).add_component<WheelCollider>();
    body(car, 100);
    physics().raycast({0, 5, 0}, {0, -1, 0}, 10);
    steps(1);
    EXPECT_TRUE(physics().debug_lines().lines().empty());

    physics().debug_lines().set_enabled(true);
    physics().raycast({0, 5, 0}, {0, -1, 0}, 10);
    // Exactly one line: the ray cast before drawing was enabled has left nothing behind.
    EXPECT_EQ(physics().debug_lines().lines().size(), 1u);
    steps(1);  // a new frame starts empty, then the wheel draws its ray and forces
    EXPECT_GE(physics().debug_lines().lines().size(), 3u);
}

}  // namespace
}  // namespace vw::test
