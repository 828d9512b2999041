// A tracked vehicle: two rows of three wheels, driven by torque differences.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "support/test_world.hpp"
#include "vehicles/tracked_controller.hpp"

namespace vw::test {
namespace {

using nlohmann::json;

// Checks a skid-steered tank by driving it through a small simulated scene. The scene is built as
// JSON text, a flat ground box and a tank with a hull and six wheels, and the fixture loads it
// into a new world before each test. The tests then set axes, preferences or tilt, or send
// messages by name, step the world, and read the result from the controller's fields or the rigid
// body. Effects are checked after stepping, except where a message should act at once.
std::string tank_scene() {
    json children = json::array({json{
        {"name", "Hull"},
        {"transform", {{"position", {0, 0.4, 0}}}},
        {"components", json::array({json{{"type", "BoxCollider"}, {"size", {2.4, 0.8, 4.4}}}})}}});
    // Both lists are filled in the wheel loop from rear to front, z -1.5 to 1.5, so the two tracks
    // name their wheels in matching order.
    json left = json::array(), right = json::array();
    const float zs[3] = {-1.5f, 0, 1.5f};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i) {
            // The name is used twice, for the child and for its "Tank/..." reference, and the two
            // must agree. Side 1 with i 2 gives "R2" at x 1, z 1.5, referred to as "Tank/R2".
            const std::string name = std::string(side ? "R" : "L") + std::to_string(i);
            children.push_back(
                {{"name", name},
                 {"transform", {{"position", {side ? 1.0f : -1.0f, 0.1f, zs[i]}}}},
                 {"components",
                  json::array(
                      {json{{"type", "WheelCollider"},
                            {"radius", 0.4},
                            {"suspension_distance", 0.25},
                            {"suspension_spring",
                             {{"spring", 90000}, {"damper", 9000}, {"target_position", 0.5}}},
                            {"sideways_friction", {{"stiffness", 0.5}}}}})}});
            (side ? right : left).push_back({{"ref", "Tank/" + name}});
        }
    // The centre of mass is fixed low by hand, so the box sizes do not decide how easily the tank
    // tips.
    json tank{{"name", "Tank"},
              {"transform", {{"position", {0, 0.5, 0}}}},
              {"components", json::array({json{{"type", "Rigidbody"},
                                               {"mass", 3000},
                                               {"automatic_center_of_mass", false},
                                               {"center_of_mass", {0, 0.1, 0}}},
                                          json{{"type", "TrackedController"},
                                               {"leftTrackWheels", left},
                                               {"rightTrackWheels", right},
                                               {"HornClip", {{"asset", "audio/horn"}}}}})},
              {"children", children}};
    // One unit thick and centred at -0.5, so its top lies at height 0.
    json ground{
        {"name", "Ground"},
        {"transform", {{"position", {0, -0.5, 0}}}},
        {"components", json::array({json{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}})}};
    return json{{"objects", json::array({ground, tank})}}.dump();
}

class TrackedTest : public ::testing::Test {
  protected:
    TestWorld world;
    void SetUp() override {
        // A failed load is fatal here, so the test body does not run. The streamed message is
        // evaluated only on failure, so front() is not called on an empty list after a good load.
        ASSERT_TRUE(world.load(tank_scene())) << world.errors().front();
        world.step(2);
    }
    TrackedController& tank() { return world.component<TrackedController>("Tank"); }
    Rigidbody& body() { return world.component<Rigidbody>("Tank"); }
    // Degrees from +z towards +x, so right is positive: a forward of (1, 0, 0) gives 90. It wraps
    // at 180, so a test must stop turning before then.
    float heading() {
        const Vec3 f = body().transform().forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    }
    void send(const char* m) { world.engine().send_message(world.object("Tank"), m); }
};

TEST_F(TrackedTest, DrivesForwardAndBackStraight) {
    world.input().set_axis("Vertical", 1);
    world.step_seconds(3);
    EXPECT_GT(tank().speed, 10);
    EXPECT_LT(tank().speed, tank().maxspeed + 6);  // spinning wheels push a little past it
    EXPECT_GT(body().transform().position().z, 3);
    // Equal drive on both tracks should leave neither sideways drift nor a change of heading.
    EXPECT_NEAR(body().transform().position().x, 0, 0.2f);
    EXPECT_NEAR(heading(), 0, 2);
    world.input().set_axis("Vertical", 0);
    world.step_seconds(4);
    EXPECT_LT(body().velocity().length(), 0.3f) << "tracks hold when let go";
}

TEST_F(TrackedTest, TurnsOnTheSpotBySkidSteering) {
    world.input().set_axis("Horizontal", 1);
    world.step_seconds(2);
    // The tracks run against each other at nearly full input, so the pushes cancel and only the
    // turn remains.
    EXPECT_GT(tank().leftTrackInput, 0.9f);
    EXPECT_LT(tank().rightTrackInput, -0.9f);
    EXPECT_GT(heading(), 30) << "turned right";
    const Vec3 p = body().transform().position();
    // The tank starts at x 0, z 0, so this is the distance it wandered. Height is left out because
    // the suspension moves it.
    EXPECT_LT(std::hypot(p.x, p.z), 0.5f) << "about its middle";
}

TEST_F(TrackedTest, SteersWhileDriving) {
    world.input().set_axis("Vertical", 1);
    world.step_seconds(2);
    // Vertical stays at 1 from above, so the turn is made at speed.
    world.input().set_axis("Horizontal", -0.5f);
    world.step_seconds(2);
    EXPECT_LT(heading(), -10) << "turned left";
    EXPECT_GT(tank().speed, 5);
}

TEST_F(TrackedTest, DisableControllerStopsTheDriveAndEnableGivesItBack) {
    world.input().set_axis("Vertical", 1);
    // The axis is held at 1 throughout, so the standstill must come from the message, and the
    // later start needs no new input.
    send("DisableController");
    world.step_seconds(2);
    EXPECT_LT(body().velocity().length(), 0.3f);
    send("EnableController");
    world.step_seconds(2);
    EXPECT_GT(tank().speed, 5);
}

TEST_F(TrackedTest, HornTwiceStopsTheHorn) {
    AudioSource* horn = tank().horn_source();
    ASSERT_NE(horn, nullptr);
    send("Horn");
    EXPECT_TRUE(horn->is_playing());
    send("Horn");
    EXPECT_FALSE(horn->is_playing());
}

TEST_F(TrackedTest, FollowsTheControllerTypeOfTheProfile) {
    world.prefs().set_int(profile::ControllerType, 1);
    // The controller picks up the preference while stepping, so the check needs a step first.
    world.step();
    EXPECT_TRUE(tank().useAccelerometerForSteer);
    // The messages still switch it until the player changes the setting again.
    send("DisableAccelerometer");
    // The stored setting is still 1 during this step, so the controller has to react to a change
    // of the value, not to the value itself.
    world.step();
    EXPECT_FALSE(tank().useAccelerometerForSteer);
    send("EnableAccelerometer");
    EXPECT_TRUE(tank().useAccelerometerForSteer);
    world.prefs().set_int(profile::ControllerType, 0);
    world.step();
    EXPECT_FALSE(tank().useAccelerometerForSteer);
}

TEST_F(TrackedTest, TiltSteersOnScreenControl) {
    tank().mobileController = true;
    world.prefs().set_int(profile::ControllerType, 1);
    world.input().set_acceleration({0.3f, 0, -1});
    world.step();
    // A tilt of 0.3 must give 0.6 after a single step, so easing the steering in over several
    // steps would fail here.
    EXPECT_NEAR(tank().steerInput, 0.6f, 1e-4f);
}

}  // namespace
}  // namespace vw::test
