// The player's wheeled vehicle driven in the headless world: what a driver would notice, in
// numbers. Speeds are in the game's unit (|velocity| × 3).
#include <algorithm>
#include <cmath>
#include <vector>

#include "car_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/render/trail_renderer.hpp"
#include "vehicles/car_gearbox.hpp"
#include "vehicles/skidmarks.hpp"

namespace vw::test {
namespace {

using nlohmann::json;

// World x, not the car's own side axis. The two agree as long as the car points down the road,
// along z.
float sideways(const Rigidbody& b) {
    return b.velocity().x;
}

// ---- highway behaviour

TEST_F(CarTest, HighwayCarReachesTheMinimumSpeedWithNoInputAndHoldsIt) {
    load_car({{"highwayMode", true}});
    run(8);
    EXPECT_NEAR(car().speed, 20, 1.5f);
    // It coasts over the minimum and is driven again under it, so it stays near it.
    float low = 1e9f, high = 0;
    // 150 frames are three seconds, long enough to see the speed swing around the minimum. The
    // extreme start values make the first sample replace both.
    for (int i = 0; i < 150; ++i) {
        world.step();
        low = std::min(low, car().speed);
        high = std::max(high, car().speed);
    }
    EXPECT_GT(low, 18.5f);
    EXPECT_LT(high, 22.0f);
    EXPECT_NEAR(position().x, 0, 0.05f);
    EXPECT_GT(position().z, 20);
}

TEST_F(CarTest, HighwayCarCannotBeBrakedBelowTheMinimumSpeed) {
    // Pushed to 40 first, then the brake held down.
    load_car({{"highwayMode", true}, {"minimumSpeedForHighwayMode", 20}});
    // Speed is three times the velocity's length, so 40 / 3 along z reads as 40.
    body().set_velocity({0, 0, 40.0f / 3});
    run(0.5);
    input().set_axis("Vertical", -1);
    run(1.5);
    // Taken while the brake is held, 1.5 s in. It shows that the brake slows the car above the
    // minimum, so the later reading near 20 is the floor at work and not a brake that does
    // nothing.
    const float braked_from = car().speed;
    run(4);
    EXPECT_GT(car().speed, 18.5f) << "braked from " << braked_from;
    EXPECT_LT(car().speed, 23.0f);
    // Above the minimum the brakes did bite.
    EXPECT_LT(braked_from, 38.0f);
}

TEST_F(CarTest, TheSameBrakeStopsACarOffTheHighway) {
    // The counterpart of the test above: same push and same brake, but without highwayMode, so
    // nothing holds the speed up.
    load_car();
    body().set_velocity({0, 0, 40.0f / 3});
    run(0.2);
    input().set_axis("Vertical", -1);
    run(3);
    EXPECT_LT(car().speed, 1.0f);
}

TEST_F(CarTest, HighwayCarSteersItselfBackToTheRoadDirection) {
    // Turned 15 degrees to the right, on the move.
    load_car({{"highwayMode", true}});
    // Heading and velocity are turned by the same rotation, so the car rolls along its nose
    // instead of sliding. center then reads about 15 degrees and must return to about 0.
    body().transform().set_rotation(Quat::euler(0, 15, 0));
    body().set_velocity(Quat::euler(0, 15, 0) * Vec3{0, 0, 8});
    run(0.1);
    EXPECT_NEAR(car().center, 15, 2);
    run(4);
    EXPECT_NEAR(car().center, 0, 2);
}

TEST_F(CarTest, HighwayCarIsHeldWithinTheSideLimits) {
    // Starting at 4, outside the limit, the car must be brought in to 2.5 within a second. The
    // second load starts at 12, which is too far out for the limit to act, and the car stays
    // there.
    load_car({{"highwayMode", true}}, {4, 0.45f, 0});
    run(1);
    EXPECT_NEAR(position().x, 2.5f, 0.1f);
    // Far off the road on the right it is left alone.
    load_car({{"highwayMode", true}}, {12, 0.45f, 0});
    run(1);
    EXPECT_NEAR(position().x, 12, 0.1f);
}

// ---- torque

TEST_F(CarTest, LowBatteryHoldsTheTorqueAt50WhateverTheNormalTorque) {
    // One normal torque is more than three times the other, yet both must end at the same 50, so
    // the low-battery value is a fixed cap and not a share of the normal one.
    for (float normal : {2500.0f, 8000.0f}) {
        SCOPED_TRACE(normal);
        load_car({{"engineTorque", normal}});
        input().set_axis("Vertical", 1);
        send("EnableLowBattery");
        run(3);
        EXPECT_TRUE(car().lowBattery);
        EXPECT_FLOAT_EQ(car().engineTorque, 50);
        // The wheel may get a little less than the engine's 50, but more than 40, so the car still
        // creeps on with a low battery.
        EXPECT_LE(wheel("RL")->motor_torque, 50);
        EXPECT_GT(wheel("RL")->motor_torque, 40);
        // The engine sound sinks to its low-battery murmur.
        AudioSource* engine_sound = world.object("Player/engineSound").get_component<AudioSource>();
        EXPECT_NEAR(engine_sound->volume, 0.15f, 0.02f);
        send("DisableLowBattery");
        world.step();
        // The normal torque has to be remembered while the cap is on, since one frame after the
        // message it must be back unchanged.
        EXPECT_FLOAT_EQ(car().engineTorque, normal);
        input().clear();
    }
}

TEST_F(CarTest, NoTorqueAboveTopSpeed) {
    load_car({{"maxspeed", 30}});
    input().set_axis("Vertical", 1);
    float top = 0;
    int over = 0;
    for (int i = 0; i < 600; ++i) {
        world.step();
        top = std::max(top, car().speed);
        // Checked on every frame over the limit, not once at the end, because the speed can drop
        // back under 30 and the drive return.
        if (car().speed > 30) {
            ++over;
            EXPECT_EQ(wheel("RL")->motor_torque, 0) << "at speed " << car().speed;
            EXPECT_EQ(wheel("RR")->motor_torque, 0);
        }
    }
    // Without this the test would pass on a car too slow to reach the limit, with the torque
    // checks never run.
    EXPECT_GT(over, 0) << "never reached top speed";
    // A step's torque is decided on the speed before it, and spinning wheels still push.
    EXPECT_LT(top, 35);
}

TEST_F(CarTest, NoTorqueOnAWheelSpinningFreeBeyond3000Rpm) {
    // Held in the air: full throttle spins the rear wheels up until the engine cuts out.
    load_car({{"engineTorque", 400}}, {0, 5, 0});
    // With gravity off and the body frozen, the wheels touch nothing and the car's speed stays at
    // zero. Top speed therefore cannot be what cuts the torque, which leaves the wheel's own rpm.
    body().use_gravity = false;
    body().set_constraints(RigidbodyConstraints::FreezeAll);
    input().set_axis("Vertical", 1);
    float peak = 0;
    bool cut = false;
    for (int i = 0; i < 400; ++i) {
        world.step();
        peak = std::max(peak, std::abs(wheel("RL")->rpm()));
        // Zero torque counts only after the wheel has come near the limit, so the frames before
        // the throttle takes hold cannot set the flag.
        cut |= peak > 2900 && wheel("RL")->motor_torque == 0;
    }
    EXPECT_TRUE(cut);
    // Without the cut-out 400 N·m would spin a free wheel far past this.
    EXPECT_GT(peak, 2950);
    // The upper bound leaves room for overshoot past 3000, since a frame's torque has already been
    // applied when the rpm is read.
    EXPECT_LT(peak, 3150);
}

// ---- keyboard driving

TEST_F(CarTest, KeyboardDrivesBrakesAndSteers) {
    load_car();
    input().set_axis("Vertical", 1);
    run(3);
    EXPECT_GT(car().speed, 18);
    EXPECT_GT(car().motorInput, 0.99f);
    EXPECT_NEAR(position().x, 0, 0.1f);

    input().set_axis("Horizontal", 1);
    run(1);
    EXPECT_NEAR(car().steerInput, 1, 0.01f);
    // The front wheel must carry the angle the controller worked out, which ties the steering
    // input to the collider that turns the car.
    EXPECT_NEAR(wheel("FL")->steer_angle, car().steerAngle, 0.01f);
    EXPECT_GT(position().x, 1) << "turned right";
    EXPECT_LT(car().steerAngle, 40) << "less lock at speed";

    input().set_axis("Horizontal", 0);
    input().set_axis("Vertical", -1);
    run(0.1);
    // Read after a tenth of a second, while the car still moves. Full brake input puts the whole
    // brake value on front and rear wheels alike.
    EXPECT_FLOAT_EQ(wheel("RL")->brake_torque, car().brake);
    EXPECT_FLOAT_EQ(wheel("FL")->brake_torque, car().brake);
    run(3);
    EXPECT_LT(car().speed, 1);
}

TEST_F(CarTest, ReleasingTheBrakeAtAStandstillAllowsReversing) {
    load_car();
    input().set_axis("Vertical", 1);
    run(2);
    input().set_axis("Vertical", -1);
    // Short enough that the car is still rolling when the flag is read.
    run(0.3);
    EXPECT_FALSE(car().canGoReverseNow) << "braking a moving car forbids reversing";
    run(3);
    EXPECT_FALSE(car().reversing) << "holding the brake after stopping does not reverse";
    // Letting go at a standstill is what arms reversing. The same negative axis that braked before
    // now drives the car backwards, so the order stop, release, press matters.
    input().set_axis("Vertical", 0);
    run(0.2);
    EXPECT_TRUE(car().canGoReverseNow);
    input().set_axis("Vertical", -1);
    run(2);
    EXPECT_TRUE(car().reversing);
    EXPECT_LT(body().velocity().z, -1);
}

TEST_F(CarTest, AutomaticGearsShiftUpWithSpeed) {
    load_car();
    input().set_axis("Vertical", 1);
    // Starts with gear 0, so only real changes are added, and the last entry is the gear to
    // compare with.
    std::vector<int> gears{0};
    bool changing_seen = false;
    for (int i = 0; i < 500; ++i) {
        world.step();
        changing_seen |= car().changingGear;
        if (car().currentGear != gears.back()) {
            gears.push_back(car().currentGear);
            // Each new gear begins once the speed has passed its start.
            EXPECT_GT(car().speed, 30.0f * float(car().currentGear));
        }
    }
    // Three entries mean at least two shifts. The loop then wants each gear one above the last, so
    // neither a skipped gear nor a shift down passes.
    ASSERT_GE(gears.size(), 3u);
    for (std::size_t i = 1; i < gears.size(); ++i) EXPECT_EQ(gears[i], gears[i - 1] + 1);
    EXPECT_TRUE(changing_seen);
}

TEST_F(CarTest, AGearChangeTakesAThirdOfASecondWithoutDrive) {
    // Gear 1 starts at 5 and is reached almost at once. The later ones start at 1000, out of
    // reach, so exactly one change is timed.
    load_car({{"gearSpeed", {0, 5, 1000, 1000, 1000, 1000}}});
    input().set_axis("Vertical", 1);
    int frames = 0;
    while (!car().changingGear && frames < 200) world.step(), ++frames;
    ASSERT_TRUE(car().changingGear);
    int changing = 0;
    while (car().changingGear && changing < 100) {
        world.step();
        ++changing;
        // Asked again after the step, because the step that ends the change may already drive the
        // wheels.
        if (car().changingGear) {
            EXPECT_EQ(wheel("RL")->motor_torque, 0);
        }
    }
    // Frames times 0.02 s give seconds; 17 frames would be 0.34. The tolerance of 0.03 is one and
    // a half frames, as the change can end only on a frame.
    EXPECT_NEAR(changing * 0.02f, kGearChangeSeconds, 0.03f);
    EXPECT_EQ(car().currentGear, 1);
}

// ---- messages

TEST_F(CarTest, HornTwiceStopsTheHorn) {
    load_car();
    AudioSource* horn = car().horn_source();
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->game_object().name(), "hornSound");
    EXPECT_FALSE(horn->is_playing());
    // One message serves for both on and off: the first starts the horn and the same message again
    // stops it.
    send("Horn");
    EXPECT_TRUE(horn->is_playing());
    send("Horn");
    EXPECT_FALSE(horn->is_playing());
}

TEST_F(CarTest, ControlMessagesSetTheirFlags) {
    struct Case {
        const char* message;
        bool CarController::*flag;
        bool expected;
    };
    // The rows run in order on one car. A row that switches a flag off follows the one that
    // switched it on, and EnableController follows DisableController, so each of these has a state
    // to change.
    const Case cases[] = {
        {"DisableController", &CarController::canControl, false},
        {"EnableController", &CarController::canControl, true},
        {"EnableLowBattery", &CarController::lowBattery, true},
        {"DisableLowBattery", &CarController::lowBattery, false},
        {"EnableNightMode", &CarController::nightMode, true},
        {"EnableAccelerometer", &CarController::useAccelerometerForSteer, true},
        {"DisableAccelerometer", &CarController::useAccelerometerForSteer, false},
    };
    load_car();
    for (const Case& c : cases) {
        send(c.message);
        EXPECT_EQ(car().*c.flag, c.expected) << c.message;
    }
}

TEST_F(CarTest, WithoutControlTheCarBrakesToAStopAndIgnoresTheThrottle) {
    load_car();
    input().set_axis("Vertical", 1);
    run(2);
    send("DisableController");
    // The throttle axis is still held at 1, so the stop shows that input is ignored. The brake
    // applied is only a twelfth of the full one, hence the six seconds.
    run(6);
    EXPECT_LT(body().velocity().length(), 0.3f);
    EXPECT_EQ(wheel("RL")->motor_torque, 0);
    EXPECT_FLOAT_EQ(wheel("FL")->brake_torque, car().brake / 12);
    // Started again, it drives.
    world.engine().send_message(world.object("Player"), "KillOrStartEngine", OpArg::of(1));
    // No new input is given: the throttle held since the beginning takes effect again once the
    // engine is started.
    run(2);
    EXPECT_TRUE(car().canControl);
    EXPECT_GT(car().speed, 10);
}

TEST_F(CarTest, CrashedThrowsTheFrontWheelsOffForGood) {
    load_car({{"highwayMode", true}});
    run(3);
    // Taken before the crash and used after it. The car's own visuals stay in place and are only
    // switched off; what flies away are copies.
    GameObject& left_visual = world.object("Player/FL Visual");
    GameObject& right_visual = world.object("Player/FR Visual");
    send("Crashed");
    send("Crashed");  // a second crash has nothing left to throw
    run(0.5);
    std::vector<WheelCollider*> wheels;
    world.object("Player").get_components_in_children<WheelCollider>(wheels, true);
    // The two rear colliders are left, and the lookups below must find nothing at the front.
    EXPECT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheel("FL"), nullptr);
    EXPECT_EQ(wheel("FR"), nullptr);
    EXPECT_FALSE(left_visual.active_self());
    EXPECT_FALSE(right_visual.active_self());

    // The loose wheels fly apart, each to its own side.
    std::vector<GameObject*> roots;
    // The thrown wheels no longer belong to the car, so they are searched for among the root
    // objects, by name and by having a body of their own.
    world.engine().root_objects(roots);
    std::vector<Rigidbody*> loose;
    for (GameObject* r : roots)
        if (r->name().find("Visual") != std::string::npos)
            if (Rigidbody* b = r->get_component<Rigidbody>()) loose.push_back(b);
    ASSERT_EQ(loose.size(), 2u);
    // The copies keep their visuals' names; they roll on with the car, so where they are
    // tells them apart no better than the throw itself.
    const bool first_is_left = loose[0]->game_object().name() == left_visual.name();
    // The order of the root objects is not relied on; the name decides which wheel is left and
    // which is right.
    Rigidbody* l = first_is_left ? loose[0] : loose[1];
    Rigidbody* r = first_is_left ? loose[1] : loose[0];
    EXPECT_LT(l->transform().position().x, -1.2f);
    EXPECT_GT(r->transform().position().x, 1.2f);
    // A copy taken out of its parent must keep normal size.
    EXPECT_EQ(l->transform().local_scale(), Vec3::one());

    // The car runs on without them.
    run(3);
    EXPECT_EQ(wheel("FL"), nullptr);
}

// ---- lane changes

TEST_F(CarTest, LaneChangePushesSidewaysOnlyInHighwayScenes) {
    struct Case {
        const char* scene;  // the spawner's game type, or none
        float start_x;
        float axis;
        float expected_direction;  // of the sideways speed: -1, 0 or 1
    };
    // The mode comes from the scene's spawner here; the car itself is not given highwayMode.
    // Pushing outwards from 3 or -3 must do nothing, and neither may any push in another mode or
    // without a spawner.
    const Case cases[] = {
        {"highwayMode", 0, 1, 1},   {"highwayMode", 0, -1, -1}, {"highwayMode", 3, 1, 0},
        {"highwayMode", -3, -1, 0}, {"freeRoamMode", 0, 1, 0},  {"arenaMode", 0, -1, 0},
        {nullptr, 0, 1, 0},
    };
    // Tyres without sideways grip, so only the push moves the car sideways.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene ? c.scene : "no spawner") + " x " +
                     std::to_string(c.start_x) + " axis " + std::to_string(c.axis));
        json extra = json::array();
        if (c.scene) extra.push_back(spawner(c.scene));
        load_car({{"maximumSideLimit", 10}}, {c.start_x, 0.45f, 0}, extra);
        for (const char* w : {"FL", "FR", "RL", "RR"}) wheel(w)->sideways_friction.stiffness = 0;
        // The axis is set after the grip is removed, so the whole half second is driven without
        // sideways friction.
        input().set_axis("Horizontal", c.axis);
        run(0.5);
        if (c.expected_direction == 0)
            EXPECT_NEAR(sideways(body()), 0, 0.05f);
        else
            EXPECT_GT(sideways(body()) * c.expected_direction, 0.5f);
        // Releases the axis, so a held push does not run on into the next row.
        input().clear();
    }
}

// ---- roll-over

TEST_F(CarTest, AnUpsideDownCarIsRightedAfterThreeSeconds) {
    // Lying on its roof.
    load_car(json::object(), {0, 0.65f, 0});
    // A half turn about the length axis puts the car on its roof while it still points down the
    // road.
    body().transform().set_rotation(Quat::euler(0, 0, 180));
    run(0.5);
    const float upside_down_for = car().resetTime;
    EXPECT_GT(upside_down_for, 0.2f);
    const float height_on_roof = position().y;
    // Runs to a tenth of a second before the three are up, counted from the car's own timer. With
    // resetTime at 0.4 that is 3 - 0.4 - 0.1 = 2.5 s.
    run(3 - upside_down_for - 0.1);
    EXPECT_NEAR(angle_between(body().transform().rotation(), Quat::identity()), 180, 5)
        << "still on its roof before 3 s";
    // Crosses the three-second mark by about a tenth. By then the car must be upright, lifted more
    // than 2 above where it lay, and its timer started afresh.
    run(0.2);
    EXPECT_LT(angle_between(body().transform().rotation(), Quat::identity()), 10);
    EXPECT_GT(position().y, height_on_roof + 2);
    EXPECT_LT(car().resetTime, 0.1f);
    run(3);
    EXPECT_LT(angle_between(body().transform().rotation(), Quat::identity()), 5)
        << "lands on its wheels";
}

// ---- lights

TEST_F(CarTest, BrakeLightsShowTheBrakeAndHeadLightsComeOnAtNight) {
    // Both lamps start at intensity 0, so any light seen later was set by the controller, which
    // finds them through the references by name below.
    const json lights = json::array(
        {json{{"name", "Brake Light"},
              {"components", json::array({json{{"type", "Light"}, {"intensity", 0}}})}},
         json{{"name", "Head Light"},
              {"components", json::array({json{{"type", "Light"}, {"intensity", 0}}})}}});
    load_car(
        {{"brakeLights", {{{"ref", "Brake Light"}}}}, {"headLights", {{{"ref", "Head Light"}}}}},
        {0, 0.45f, 0}, lights);
    Light& brake_light = world.component<Light>("Brake Light");
    Light& head_light = world.component<Light>("Head Light");
    input().set_axis("Vertical", 1);
    run(2);
    EXPECT_FLOAT_EQ(brake_light.intensity, 0);
    // A quarter of the axis gives half the brake level: 0.5 × 3 = 1.5 by day. At night the factor
    // is gone and the same pressure shows as 0.5.
    input().set_axis("Vertical", -0.25f);
    run(0.1);
    EXPECT_FLOAT_EQ(brake_light.intensity, 1.5f);  // half brake level, × 3 by day
    EXPECT_FLOAT_EQ(head_light.intensity, 0);
    send("EnableNightMode");
    world.step();
    EXPECT_FLOAT_EQ(brake_light.intensity, 0.5f);
    EXPECT_FLOAT_EQ(head_light.intensity, 3);
}

}  // namespace
}  // namespace vw::test

namespace vw::test {
namespace {

// ---- what the player sees of the wheels

TEST_F(CarTest, DrawnWheelsFollowTheirCollidersAndSlidingTyresLeaveMarks) {
    load_car();
    // Added after loading, to one rear wheel only; the step that follows lets it run once before
    // the car is driven.
    world.object("Player/RL").add_component<SkidMarks>();
    world.step();
    input().set_axis("Vertical", 1);
    input().set_axis("Horizontal", 1);
    run(2);
    Vec3 at;
    Quat turn;
    // Fills in the collider's own position and rotation, suspension and steering included, and the
    // drawn wheel must match both.
    wheel("FL")->get_world_pose(at, turn);
    const Transform& drawn = world.object("Player/FL Visual").transform();
    EXPECT_LT(distance(drawn.position(), at), 1e-3f);
    EXPECT_LT(angle_between(drawn.rotation(), turn), 0.1f);

    // A hard stop locks the rear wheels: a dark mark, glossy on oil.
    input().set_axis("Horizontal", 0);
    input().set_axis("Vertical", -1);
    SkidMarks& rear = world.component<SkidMarks>("Player/RL");
    bool marked = false;
    // Gives the wheel up to 60 frames, 1.2 s, to slide, and stops at the first mark so that the
    // colours are read while one is being laid.
    for (int i = 0; i < 60 && !marked; ++i) world.step(), marked = rear.marking();
    EXPECT_TRUE(marked);
    const TrailRenderer& trail = world.component<TrailRenderer>("Player/RL/skidMark");
    EXPECT_EQ(trail.start_color, rear.markColor);
    // Switched in the middle of a mark: the trail must take the oil colour on the next frame,
    // without waiting for a new slide.
    rear.oilMarks = true;
    world.step();
    EXPECT_EQ(trail.start_color, rear.oilColor);
}

}  // namespace
}  // namespace vw::test
