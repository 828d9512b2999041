// The computer-driven car on its own: backing up when stuck, brake zones, dead zones, the
// obstacle rays, righting itself and its choice of target.
#include <gtest/gtest.h>

#include <string>

#include "modes/ai_car_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw::test {

class ProgressProbe : public Component {
  public:
    int reports = 0;
    void LevelProgress() { ++reports; }
};
VW_COMPONENT(ProgressProbe) {
    t.op("LevelProgress", &ProgressProbe::LevelProgress);
}

namespace {

// The car stands at the origin facing +z; `extra` adds scene objects (each ending in a comma).
std::string scene(const std::string& extra) {
    return R"({"objects": [
  {"name": "Floor", "layer": "Road", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Arena Handler", "components": [{"type": "ProgressProbe"}]},)" +
           extra + R"(
  {"template": "Arena/Blaze", "name": "Car", "transform": {"position": [0, 0.9, 0]}},
  {"template": "UI/InGameUI"}]})";
}

class AICar : public ::testing::Test {
  protected:
    TestWorld world;
    void load(const std::string& extra = "") {
        ASSERT_TRUE(world.load(scene(extra)))
            << (world.errors().empty() ? "" : world.errors().front());
        world.step();  // start-up
    }
    AICarController& car() { return world.component<AICarController>("Car"); }
    Rigidbody& body() { return world.component<Rigidbody>("Car"); }
    void freeze() { body().set_constraints(RigidbodyConstraints::FreezeAll); }
};

TEST_F(AICar, SlowForOneSecondBacksUpUntilTheNextReset) {
    load();
    freeze();
    // Physics steps from the second frame; the first reset comes 3 s after start-up.
    struct Row {
        int frame;
        bool reversing;
    };
    for (Row r : {Row{45, false}, Row{56, true}, Row{150, true}, Row{156, false}, Row{200, false},
                  Row{210, true}}) {
        world.step(r.frame - int(world.engine().time().frame_count()));
        EXPECT_EQ(car().reversing, r.reversing) << "frame " << r.frame;
    }
}

TEST_F(AICar, BrakesFullyInABrakeZoneUntilBelowItsTargetSpeed) {
    load(R"({"name": "Zone", "tag": "BrakeZone", "transform": {"position": [0, 1, 60]},
             "components": [{"type": "BoxCollider", "is_trigger": true, "size": [20, 4, 140]},
                            {"type": "BrakeZone", "targetSpeed": 50}]},)");
    car().engineTorque = 0;           // coasting, so only the brakes slow it
    body().set_velocity({0, 0, 20});  // speed 60
    world.step();
    ASSERT_GE(car().speed, 55);
    int braking_frames = 0;
    for (int i = 0; i < 250 && car().speed > 45; ++i) {
        world.step();
        EXPECT_EQ(car().brakeInput, car().speed >= 50 ? 1 : 0) << "at speed " << car().speed;
        if (car().brakeInput == 1) ++braking_frames;
    }
    EXPECT_LT(car().speed, 50);
    EXPECT_GT(braking_frames, 5);
    world.step();
    EXPECT_EQ(car().FrontLeftWheelCollider->brake_torque, 0);
    // Leaving the zone lets go of the brake whatever the speed.
    body().set_velocity({0, 0, 20});
    world.step(2);
    ASSERT_EQ(car().brakeInput, 1);
    car().transform().set_position({60, 0.9f, 0});
    world.step(2);
    EXPECT_EQ(car().brakeInput, 0);
}

TEST_F(AICar, ADeadZoneTurnsItsRowRedAndCountsOnce) {
    load(R"({"name": "Pit", "tag": "DeadZone", "transform": {"position": [0, -3, 30]},
             "components": [{"type": "BoxCollider", "is_trigger": true, "size": [6, 2, 6]}]},)");
    car().AIIndex = 2;
    world.step();
    MenuHandlerGameplay& ui = *MenuHandlerGameplay::Instance(world.engine());
    Text& row = *ui.AIBoardLabels.at(2);
    row.color = {1, 1, 1, 1};
    car().transform().set_position({0, -2, 30});
    world.step(5);
    EXPECT_EQ(world.component<ProgressProbe>("Arena Handler").reports, 1);
    EXPECT_EQ(row.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ui.AIBoardLabels.at(1)->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(world.find("Car"), nullptr);  // out of the match
    world.step(50);
    EXPECT_EQ(world.component<ProgressProbe>("Arena Handler").reports, 1);
}

TEST(AICarRays, EachRayPullsTheOtherWayHarderTheNearerItsHit) {
    // Hit distances of the +25°, −25°, +7° and −7° rays (negative: no hit); rays of 20 m.
    struct Case {
        float hits[4];
        float steer;
    } cases[] = {
        {{-1, -1, -1, -1}, 0},      // nothing seen
        {{0, -1, -1, -1}, -0.5f},   // touching on the right: half left
        {{-1, 10, -1, -1}, 0.25f},  // halfway on the left: a quarter right
        {{-1, -1, 5, -1}, -0.75f},  // near ahead right
        {{-1, -1, 7, 7}, 0},        // equal hits at +7° and −7° cancel
        {{4, 4, 9, 9}, 0},          // and so do symmetric walls
        {{-1, -1, -1, 20}, 0},      // at full length a hit no longer counts
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AICarController::ray_steer(c.hits, 20, 20), c.steer, 1e-5f)
            << c.hits[0] << " " << c.hits[1] << " " << c.hits[2] << " " << c.hits[3];
}

TEST_F(AICar, AWallOnTheRightSteersLeftAndWallsOnBothSidesCancel) {
    load(R"({"name": "Right Wall", "layer": "Terrain", "transform": {"position": [5, 1, 12]},
             "components": [{"type": "BoxCollider", "size": [1, 3, 20]}]},
            {"name": "Left Wall", "layer": "Terrain", "active": false,
             "transform": {"position": [-5, 1, 12]},
             "components": [{"type": "BoxCollider", "size": [1, 3, 20]}]},)");
    freeze();
    world.step(2);
    EXPECT_TRUE(car().raycasting);
    EXPECT_LT(car().newInputSteer, -0.1f);
    // The left wall mirrors the right one.
    for (const auto& o : world.engine().objects())
        if (o->name() == "Left Wall") o->set_active(true);
    world.step(2);
    EXPECT_TRUE(car().raycasting);
    EXPECT_NEAR(car().newInputSteer, 0, 0.02f);
}

TEST_F(AICar, ARolledCarThatStandsStillIsPutBackOnItsWheels) {
    load();
    freeze();
    struct Case {
        float roll;
        bool righted;
    };
    for (Case c : {Case{180, true}, Case{90, true}, Case{30, false}, Case{330, false}}) {
        car().transform().set_rotation(Quat::euler(0, 40, c.roll));
        world.step();
        const float roll = car().transform().euler_angles().z;
        const float off = std::min(roll, 360 - roll);
        if (c.righted)
            EXPECT_NEAR(off, 0, 0.5f) << "roll " << c.roll;
        else
            EXPECT_NEAR(off, std::min(c.roll, 360 - c.roll), 0.5f) << "roll " << c.roll;
        EXPECT_NEAR(car().transform().euler_angles().y, 40, 0.5f) << "roll " << c.roll;
    }
}

TEST_F(AICar, WithoutAMeshItCreepsAtEightyFivePercentAndShiftsUpHalfASecondLate) {
    load(R"({"name": "Far", "transform": {"position": [0, 1, 900]}},)");
    car().waypoint = Ref<GameObject>(&world.object("Far"));
    car().allCars.clear();  // keep the target
    long crossed = -1;
    for (int i = 0; i < 600 && car().currentGear < 1; ++i) {
        world.step();
        EXPECT_FLOAT_EQ(car().motorInput, 0.85f);  // no agent velocity: the throttle floor
        if (crossed < 0 && car().speed > car().gearSpeed.at(1))
            crossed = long(world.engine().time().frame_count());
    }
    ASSERT_GE(crossed, 0) << "never reached the second gear's speed";
    ASSERT_EQ(car().currentGear, 1);
    // Shifting is judged once a frame, after the step that crossed; the change takes 0.5 s.
    EXPECT_NEAR(double(world.engine().time().frame_count() - crossed), 25, 1.5);
}

TEST_F(AICar, TargetsAreOnlyActiveRootCarsOtherThanItself) {
    load(R"({"name": "Player", "tag": "Player", "transform": {"position": [20, 1, 0]},
             "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
            {"name": "Out", "transform": {"position": [-20, 1, 0]},
             "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
            {"name": "Holder", "transform": {"position": [0, 1, -20]}, "children": [
              {"name": "Attached", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]},)");
    // Start-up has listed the root bodies other than its own: the player and "Out".
    ASSERT_EQ(car().allCars.size(), 2u);
    world.object("Out").set_active(false);
    for (int i = 0; i < 20; ++i) {
        car().RandomizeTarget();
        ASSERT_TRUE(car().waypoint);
        EXPECT_EQ(car().waypoint->name(), "Player");
    }
}

}  // namespace
}  // namespace vw::test
