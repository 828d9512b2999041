// The chase camera, headless: where it rests, how it catches up, and looking back.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/chase_camera.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

// Heading on the ground from the camera to the target, degrees clockwise from +z.
float heading(Vec3 from, Vec3 to) {
    // x goes first in atan2 so that zero lies along +z: a target 7 m towards +x of the camera
    // gives atan2(7, 0), or 90 degrees.
    return std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg;
}

class ChaseCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.load(R"({"objects": [
            {"name": "Car", "transform": {"position": [10, 0, 5]}},
            {"name": "Cam", "components": [{"type": "ChaseCamera", "target": {"ref": "Car"},
                                            "distance": 7, "height": 3, "look_height": 1}]}]})"));
        car = &world.object("Car");
        chase = &world.component<ChaseCamera>("Cam");
        cam = &chase->transform();
    }
    // Moves the car along its own forward by `speed` m/s for `seconds`.
    void drive(float speed, double seconds) {
        // Counts 50 steps to the second, so `speed` is in m/s only while a world step lasts 0.02
        // s. Adding 0.5 rounds the count instead of cutting it. A speed of 0 just lets time pass
        // for the camera to settle.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) {
            car->transform().translate(car->transform().forward() * (speed / 50));
            world.step();
        }
    }
    TestWorld world;
    GameObject* car = nullptr;
    ChaseCamera* chase = nullptr;
    Transform* cam = nullptr;
};

TEST_F(ChaseCameraTest, RestsBehindAndAboveTheTargetLookingAtIt) {
    world.step();
    // The very first step must place the camera at rest, with no easing in: 7 m behind z = 5 is
    // -2, and 3 m up.
    EXPECT_NEAR(distance(cam->position(), Vec3{10, 3, -2}), 0, 1e-3f);
    // The aim is `look_height` above the car's origin, so y is 1 here, not 0.
    Vec3 aim = (Vec3{10, 1, 5} - cam->position()).normalized();
    EXPECT_NEAR(cam->forward().dot(aim), 1, 1e-4f);

    // Driving straight on keeps it there, however far the car goes.
    drive(20, 3);
    Vec3 c = car->transform().position();
    EXPECT_NEAR(distance(cam->position(), c + Vec3{0, 3, -7}), 0, 1e-2f);
}

TEST_F(ChaseCameraTest, SwingsRoundAfterATurnSmoothly) {
    world.step();
    car->transform().set_euler_angles({0, 90, 0});  // now facing +x
    world.step();
    // The car turned on the spot, so the heading started at 0 and ends at 90; one step must cover
    // some of that but less than half.
    float first = heading(cam->position(), car->transform().position());
    EXPECT_GT(first, 0.5f) << "turns with the car";
    EXPECT_LT(first, 45) << "but not all at once";
    drive(0, 4);
    EXPECT_NEAR(heading(cam->position(), car->transform().position()), 90, 0.5f);
    EXPECT_NEAR(distance(cam->position(), car->transform().position() + Vec3{-7, 3, 0}), 0, 0.05f);
}

TEST_F(ChaseCameraTest, HeightCatchesUpWithDamping) {
    world.step();
    car->transform().set_position({10, 5, 5});
    world.step();
    EXPECT_GT(cam->position().y, 3.01f);
    // The new resting height is 5 + 3 = 8, so after one step the camera must have left 3 but still
    // be over a metre short.
    EXPECT_LT(cam->position().y, 8 - 1);
    drive(0, 5);
    EXPECT_NEAR(cam->position().y, 8, 0.01f);
}

TEST_F(ChaseCameraTest, LooksBackWhileReversingOnlyWhenAllowed) {
    world.step();
    drive(-5, 3);
    EXPECT_TRUE(chase->looking_back());
    // At rest the camera would be 7 m ahead of the car; asking for 6 leaves a metre for lag while
    // it moves.
    EXPECT_GT(cam->position().z, car->transform().position().z + 6) << "in front, looking back";

    drive(5, 3);
    EXPECT_FALSE(chase->looking_back());
    EXPECT_LT(cam->position().z, car->transform().position().z - 6) << "behind again";

    // Switched off while the camera is behind the car, so the same reversing as before must now
    // leave it there.
    chase->reverse_look = false;
    drive(-5, 3);
    EXPECT_FALSE(chase->looking_back());
    EXPECT_LT(cam->position().z, car->transform().position().z - 6);
}

TEST_F(ChaseCameraTest, TakesUpANewTargetAtOnceAndHoldsStillWhenDisabled) {
    world.step();
    GameObject& other = world.engine().create_object("Other");
    other.transform().set_position({-300, 0, 40});
    chase->target = Ref<GameObject>(&other);
    world.step();
    // 7 m behind z = 40 is 33. The tight tolerance after a single step rules out damping from the
    // old target some 300 m away.
    EXPECT_NEAR(distance(cam->position(), Vec3{-300, 3, 33}), 0, 1e-3f)
        << "no sweep across the map";

    chase->set_enabled(false);
    Vec3 held = cam->position();
    other.transform().set_position({-200, 0, 40});
    world.step(10);
    // Exact equality is meant: a disabled camera must not write its position at all, even with its
    // target 100 m off.
    EXPECT_EQ(cam->position(), held);

    // Destroyed while the camera is disabled, so the first update after enabling it already meets
    // a target that is gone.
    world.engine().destroy(other);
    chase->set_enabled(true);
    world.step(2);  // a target that is gone leaves the camera where it is
    EXPECT_EQ(cam->position(), held);
}

}  // namespace
}  // namespace vw::test
