// Free rides and the arena keep a player's vehicle going, through the real scenes: a car
// wedged against a wall with the pedal down is put back at the start after 5 s, a car on its
// roof is righted and drives on, and nothing is reset while the car is standing by choice.
#include <gtest/gtest.h>

#include <string>

#include "modes/arena_handler.hpp"
#include "modes/stuck_reset.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using test::TestWorld;

class Stuck : public ::testing::Test {
  protected:
    TestWorld world;
    void play(const std::string& scene) {
        world.prefs().set_string("SceneIndex", scene);
        world.prefs().set_int("CarIndex", 0);
        ASSERT_TRUE(world.load_scene(scene));
        world.step(2);
        ASSERT_NE(vehicle(), nullptr);
    }
    GameObject* vehicle() { return world.engine().find_with_tag("Player"); }
    StuckReset& reset() { return *vehicle()->get_component<StuckReset>(); }
    Vec3 spawn() { return world.object("Spawner").transform().position(); }
    void place(Vec3 at, float yaw) {
        vehicle()->transform().set_position_and_rotation(at, Quat::euler(0, yaw, 0));
        vehicle()->get_component<Rigidbody>()->set_velocity({});
    }
    // Steps until the vehicle has been put back, or `limit` seconds; the seconds it took.
    double until_reset(double limit) {
        const int before = reset().resets;
        for (int i = 0; i < int(limit * 50); ++i) {
            world.step();
            if (reset().resets > before) return (i + 1) / 50.0;
        }
        return -1;
    }
};

TEST_F(Stuck, AFreeRideCarWedgedAgainstTheEdgeWallIsPutBackAtTheStart) {
    play("Town_FreeRide");
    // Facing the north wall, 4 m short of it, full throttle.
    place({0, 1, 294}, 0);
    world.input().set_axis("Vertical", 1);
    world.step_seconds(4);
    const Vec3 wedged = vehicle()->transform().position();
    EXPECT_GT(wedged.z, 292);
    EXPECT_LT(wedged.z, 298) << "the wall did not hold";
    EXPECT_EQ(reset().resets, 0);
    const double took = until_reset(8);
    ASSERT_GT(took, 0) << "still wedged at " << vehicle()->transform().position().z;
    EXPECT_LT(distance(vehicle()->transform().position(), spawn()), 0.5f);
    EXPECT_LT(vehicle()->get_component<Rigidbody>()->velocity().length(), 0.1f);
    // It drives on from there.
    world.step_seconds(3);
    EXPECT_GT(vehicle()->transform().position().z, spawn().z + 10);
}

TEST_F(Stuck, AFreeRideCarOnItsRoofIsRightedAndDrivesOn) {
    play("Village_FreeRide");
    vehicle()->transform().set_position_and_rotation({30, 2, 20}, Quat::euler(0, 90, 180));
    world.step_seconds(5);
    EXPECT_GT(vehicle()->transform().up().y, 0.9f) << "still on its roof";
    const Vec3 before = vehicle()->transform().position();
    world.input().set_axis("Vertical", 1);
    world.step_seconds(3);
    EXPECT_GT(distance(vehicle()->transform().position(), before), 10);
}

TEST_F(Stuck, ACarStandingStillWithoutThePedalIsLeftAlone) {
    play("Town_FreeRide");
    world.step_seconds(8);
    EXPECT_EQ(reset().resets, 0);
    EXPECT_EQ(reset().stuckTime, 0);
}

TEST_F(Stuck, AnArenaCarWedgedAgainstAWallIsPutBackAtTheStart) {
    play("Arena");
    ASSERT_TRUE(world.click("InGameUI/Canvas/SkipIntro/Skip"));
    world.step();
    // Against the north wall's west piece, clear of its gap.
    place({-24, 1, 35.5f}, 0);
    world.input().set_axis("Vertical", 1);
    world.step_seconds(4);
    ASSERT_EQ(reset().resets, 0);
    // The player is told what is coming.
    const std::string notice = world.component<Text>("Arena Status/Status/Notice").text;
    EXPECT_EQ(notice.rfind("STUCK - BACK TO THE START IN ", 0), 0u) << notice;
    const double took = until_reset(8);
    ASSERT_GT(took, 0) << "still stuck at " << vehicle()->transform().position().z;
    EXPECT_GE(took + 4, 5);
    EXPECT_LT(distance(vehicle()->transform().position(), spawn()), 0.5f);
}

}  // namespace
}  // namespace vw
