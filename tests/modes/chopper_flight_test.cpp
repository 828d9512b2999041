// The helicopter's flight model in numbers: the lift for each throttle and climb rate, the yaw
// limit and damping, the levelling within and beyond 15 degrees, and the travel forces from
// tilt. Forces are measured from one physics step's change of velocity on a body without
// gravity or drag.
#include <cmath>

#include "chopper_fixture.hpp"
#include "ui/drive_button.hpp"

namespace vw::test {
namespace {

using nlohmann::json;

constexpr float kStep = 0.02f;

// Newtons along world y that one physics step applied, starting at vertical speed `vy`.
float lift_after_step(ChopperWorld& h, float vy) {
    h.body().set_velocity({0, vy, 0});
    h.body().set_angular_velocity({});
    h.world.step();
    return (h.body().velocity().y - vy) * h.body().mass / kStep;
}

TEST(ChopperFlight, LiftForEachThrottleAndClimbRate) {
    struct Case {
        float axis;  // "Vertical"
        float vy;    // m/s, climbing positive
        float lift;  // N
    };
    const Case cases[] = {
        {0, -2.5f, 500},    // idling and sinking at 2.5: full lift catches it
        {0, -4, 500},       //
        {0, -2.49f, 125},   // sinking slower: idle lift
        {0, 0, 125},        //
        {0, 30, 125},       // the idle lift applies at any climb rate
        {-1, -1, -10},      // the keyboard's lowest throttle, -0.02: a small push down
        {-1, -4.99f, -10},  //
        {-1, -5, 250},      // ...that becomes half lift once sinking at 5
        {-0.5f, -9, 250},   //
        {0.8f, -6, 400},    // above half throttle when sinking hard: as given
        {1, 19.99f, 500},   //
        {1, 20, 0},         // climbing at the limit: no lift
        {0.3f, 25, 0},      //
    };
    ChopperWorld h({{"engineBootTime", 0}}, {{"use_gravity", false}});
    h.boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", vy " << c.vy);
        h.input().set_axis("Vertical", c.axis);
        EXPECT_NEAR(lift_after_step(h, c.vy), c.lift, 0.5f);
        if (c.axis < -0.02f) {
            EXPECT_FLOAT_EQ(h.heli().motorInput, -0.02f);
        }
    }
}

TEST(ChopperFlight, NoLiftDuringStartUpOrWhileSwitchedOff) {
    ChopperWorld h({{"engineBootTime", 1}}, {{"use_gravity", false}});
    h.input().set_axis("Vertical", 1);
    h.world.step_seconds(0.9);
    EXPECT_FALSE(h.heli().engineRunning);
    EXPECT_FLOAT_EQ(h.body().velocity().y, 0);
    h.world.step_seconds(0.2);
    EXPECT_TRUE(h.heli().engineRunning);
    EXPECT_NEAR(lift_after_step(h, 0), 500, 0.5f);
    h.world.engine().send_message(h.world.object("Player"), "DisableController");
    EXPECT_NEAR(lift_after_step(h, 0), 0, 0.01f);
    h.world.engine().send_message(h.world.object("Player"), "EnableController");
    EXPECT_NEAR(lift_after_step(h, 0), 500, 0.5f);
}

TEST(ChopperFlight, TorqueRulesOfEachAxis) {
    struct Yaw {
        float input, rate, torque;
    };
    for (Yaw c : {Yaw{0, 0.4f, -200}, Yaw{0, -1, 500}, Yaw{1, 0.99f, 1000}, Yaw{1, 1, 0},
                  Yaw{0.5f, -3, 500}, Yaw{-1, -1, 0}, Yaw{-0.5f, -0.5f, -500}, Yaw{-1, 2, -1000}})
        EXPECT_FLOAT_EQ(chopper::yaw_torque(c.input, c.rate, 1000, 1, 500), c.torque)
            << "input " << c.input << ", rate " << c.rate;

    struct Level {
        float input, angle, torque;  // roll: 150 per unit of input, -25 per degree
    };
    for (Level c :
         {Level{0, 10, -250}, Level{0, -14, 350}, Level{0.5f, 10, 75}, Level{0.5f, 14.9f, 75},
          Level{0.5f, 15, 75 - 375}, Level{-1, -20, -150 + 500}, Level{0, 0, 0}})
        EXPECT_FLOAT_EQ(chopper::axis_torque(c.input, c.angle, 150, -25), c.torque)
            << "input " << c.input << ", angle " << c.angle;
}

TEST(ChopperFlight, YawRateStopsGrowingAtOneRadianASecondAndIsDampedWithoutInput) {
    for (float axis : {1.0f, -1.0f}) {
        SCOPED_TRACE(axis);
        // Heavy enough that one step's push is a small part of the limit.
        ChopperWorld h({{"engineBootTime", 0}}, {{"use_gravity", false}, {"mass", 100}});
        h.boot();
        h.input().set_axis("Horizontal", axis);
        float fastest = 0;
        for (int i = 0; i < 100; ++i) {
            h.world.step();
            fastest = std::max(fastest, h.heli().yawSpeed * axis);
        }
        // It passes 1 by at most the last step's push (1000 N·m on this body's inertia).
        EXPECT_GT(fastest, 0.99f);
        EXPECT_LT(fastest, 1.15f);
        EXPECT_NEAR(h.heli().yawSpeed * axis, fastest, 0.01f) << "held, not driven on";
        h.input().set_axis("Horizontal", 0);
        h.world.step_seconds(2);
        EXPECT_NEAR(h.heli().yawSpeed, 0, 0.01f);
    }
}

TEST(ChopperFlight, LevelledWithoutInputHeldWithinFifteenDegreesWithIt) {
    // Rolled 10 degrees left. Held with the stick, it rolls on to 15 and no further; let go,
    // it comes back level. Held in place: tilted, it would fly off along its tilt.
    ChopperWorld h({{"engineBootTime", 0}}, {{"use_gravity", false},
                                             {"angular_drag", 3},
                                             {"mass", 100},
                                             {"constraints", {"FreezePosition"}}});
    h.world.object("Player").transform().set_rotation(Quat::euler(0, 0, 10));
    h.boot();
    h.input().set_axis("Mouse X", -0.5f);  // roll input +0.5
    h.world.step_seconds(3);
    EXPECT_NEAR(h.heli().rollAngle, 15, 2);
    h.input().set_axis("Mouse X", 0);
    h.world.step_seconds(4);
    EXPECT_NEAR(h.heli().rollAngle, 0, 1);

    // The same for pitch, nose down.
    h.world.object("Player").transform().set_rotation(Quat::euler(8, 0, 0));
    h.body().set_angular_velocity({});
    h.input().set_axis("Mouse Y", 0.2f);
    h.world.step_seconds(3);
    EXPECT_NEAR(h.heli().pitchAngle, 15, 2);
    h.input().set_axis("Mouse Y", 0);
    h.world.step_seconds(4);
    EXPECT_NEAR(h.heli().pitchAngle, 0, 1);
}

TEST(ChopperFlight, TiltPullsItAlongEvenWithTheEngineOff) {
    struct Case {
        Vec3 euler;   // degrees
        Vec3 moving;  // direction of travel in the helicopter's frame
    };
    for (Case c : {Case{{10, 0, 0}, {0, 0, 1}}, Case{{-10, 0, 0}, {0, 0, -1}},
                   Case{{0, 0, 10}, {-1, 0, 0}}, Case{{0, 0, -10}, {1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.z);
        ChopperWorld h({{"engineBootTime", 100}},
                       {{"use_gravity", false}, {"constraints", {"FreezeRotation"}}});
        h.world.object("Player").transform().set_rotation(Quat::euler(c.euler));
        h.world.step_seconds(1);
        EXPECT_FALSE(h.heli().engineRunning);
        const Vec3 v =
            h.world.object("Player").transform().inverse_transform_direction(h.body().velocity());
        EXPECT_GT(v.dot(c.moving), 1.0f);
        // 750 N a degree, approached by the fraction dt a step, over the 49 steps after the
        // scene's first frame.
        const float towards = 10 * 750 * (1 - std::pow(1 - kStep, 49.0f));
        EXPECT_NEAR(std::abs(h.heli().fallG) + std::abs(h.heli().rollG), towards, 1);
    }
}

TEST(ChopperFlight, PhoneControlsFromThePedalsArrowsAndTilt) {
    struct Case {
        float gas, brake, left, right;
        Vec3 tilt;
        float motor, yaw, roll, pitch;
    };
    const Case cases[] = {
        {1, 0, 0, 0, {}, 1, 0, 0, 0},
        {0, 1, 0, 0, {}, -0.5f, 0, 0, 0},  // braking is at most half a throttle down
        {0.5f, 0.3f, 0, 1, {}, 0.2f, 1, 0, 0},
        {0, 0, 1, 0, {0.1f, 0.2f, -1}, 0, -1, -0.2f, 0.4f},  // tilt × 2, not clamped
        {0, 0, 0, 0, {-0.8f, 0.9f, -1}, 0, 0, 1.6f, 1.8f},
    };
    json buttons = json::array();
    for (const char* name : {"Gas", "Brake", "Left", "Right"})
        buttons.push_back(
            json{{"name", name}, {"components", json::array({json{{"type", "DriveButton"}}})}});
    ChopperWorld h({{"mobileController", true},
                    {"gasPedal", {{"ref", "Gas"}}},
                    {"brakePedal", {{"ref", "Brake"}}},
                    {"leftArrow", {{"ref", "Left"}}},
                    {"rightArrow", {{"ref", "Right"}}}},
                   {{"use_gravity", false}}, {0, 20, 0}, buttons);
    auto button = [&](const char* name) -> DriveButton& {
        return h.world.component<DriveButton>(name);
    };
    h.world.step();  // the scene's first frame has no physics step
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.gas << " " << c.brake << " " << c.left << " " << c.right);
        h.input().set_acceleration(c.tilt);
        // The physics step reads the buttons before their own frame step moves them.
        button("Gas").input = c.gas;
        button("Brake").input = c.brake;
        button("Left").input = c.left;
        button("Right").input = c.right;
        h.world.step();
        EXPECT_FLOAT_EQ(h.heli().motorInput, c.motor);
        EXPECT_FLOAT_EQ(h.heli().yawInput, c.yaw);
        EXPECT_FLOAT_EQ(h.heli().rollInput, c.roll);
        EXPECT_FLOAT_EQ(h.heli().pitchInput, c.pitch);
    }
}

// No template flag leaves a device dead: set up for the on-screen controls but without any,
// the helicopter still flies by the keyboard and the mouse.
TEST(ChopperFlight, WithoutOnScreenControlsTheKeyboardAndMouseStillFly) {
    ChopperWorld h({{"mobileController", true}, {"engineBootTime", 0}}, {{"use_gravity", false}});
    h.boot();
    h.input().set_axis("Vertical", 1);
    h.input().set_axis("Horizontal", -0.5f);
    h.input().set_axis("Mouse Y", 0.25f);
    h.world.step();
    EXPECT_FLOAT_EQ(h.heli().motorInput, 1);
    EXPECT_FLOAT_EQ(h.heli().yawInput, -0.5f);
    EXPECT_FLOAT_EQ(h.heli().pitchInput, 0.25f);
    EXPECT_FLOAT_EQ(h.heli().rollInput, 0);
}

TEST(ChopperFlight, AltitudeIsMeasuredFromTheWaterLevel) {
    const json water =
        json::array({json{{"name", "Sea"},
                          {"transform", {{"position", {0, 4, 0}}}},
                          {"components", json::array({json{{"type", "WaterLevel"}}})}}});
    ChopperWorld h(json::object(), {{"use_gravity", false}}, {0, 30, 0}, water);
    h.world.step(2);
    EXPECT_EQ(h.heli().WaterLevel.get(), &h.world.object("Sea"));
    EXPECT_NEAR(h.heli().altitude, 26, 0.01f);
    ChopperWorld dry(json::object(), {{"use_gravity", false}}, {0, 30, 0});
    dry.world.step(2);
    EXPECT_NEAR(dry.heli().altitude, 30, 0.01f);
}

}  // namespace
}  // namespace vw::test
