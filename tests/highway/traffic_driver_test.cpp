// The traffic driver on a real traffic template standing on a road: braking for obstacles
// and at its limit, the crash and the recovery, blinkers, lights and the re-drawn limits.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "highway/traffic_car_controller.hpp"
#include "highway/traffic_pooling.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/trail_renderer.hpp"
#include "support/test_world.hpp"

namespace vw::test {
namespace {

// The road box is centred at y = -0.1 and 0.2 thick, so its top lies at y = 0 and the car stands
// 0.67 above it. The car starts at x = 0, between the two lane markers, and the player's object
// has no components. `night` is spliced in as a bare JSON true or false.
std::string driver_scene(bool night = false) {
    return std::string(R"({"objects": [
      {"name": "Road", "layer": "Road", "components": [
         {"type": "BoxCollider", "center": [0, -0.1, 0], "size": [20, 0.2, 400]}]},
      {"name": "Player", "tag": "Player", "layer": "Vehicle"},
      {"name": "Lanes", "children": [{"name": "L0", "transform": {"position": [-2.2, 0, 0]}},
                                     {"name": "L1", "transform": {"position": [2.2, 0, 0]}}]},
      {"name": "Traffic", "components": [{"type": "TrafficPooling",
         "trafficCarsSpawnLines": [{"ref": "Lanes/L0"}, {"ref": "Lanes/L1"}]}]},
      {"template": "Traffic/Hatchback", "name": "Car",
       "transform": {"position": [0, 0.67, 0]},
       "components": [{"type": "TrafficCarController", "nightMode": )") +
           (night ? "true" : "false") + "}]}]}";
}

// Steps one frame after loading, so every test begins with a driver whose start-up has run. `car`
// points into `world`, which owns the object, and stays null if the scene does not load.
struct DriverWorld {
    TestWorld world;
    TrafficCarController* car = nullptr;

    explicit DriverWorld(bool night = false) {
        if (!world.load(driver_scene(night))) {
            ADD_FAILURE() << world.errors().front();
            return;
        }
        car = &world.component<TrafficCarController>("Car");
        world.step(1);  // start-up
    }
    ~DriverWorld() {
        // Errors logged at any point of the test surface here, when its world is torn down, even
        // if each expectation held.
        for (const std::string& e : world.logged_errors()) ADD_FAILURE() << e;
    }
    GameObject& object() { return car->game_object(); }
    Rigidbody& body() { return *object().get_component<Rigidbody>(); }
    // Every wheel has this motor and brake torque.
    bool wheels(float motor, float brake) {
        // Without the count, all_of would pass on an empty wheel list.
        if (car->wc.size() != 4) return false;
        return std::all_of(car->wc.begin(), car->wc.end(), [&](const Ref<WheelCollider>& w) {
            // Exact comparison works because the tests pass 0 or the controller's own `brake` and
            // `engineTorque`; a torque that was scaled or ramped up over frames would not match.
            return w->motor_torque == motor && w->brake_torque == brake;
        });
    }
    // `ahead` is measured from the car's origin to the middle of the box. The box is 0.2 thick, so
    // its near face is 0.1 closer: 9.5 ahead puts it at 9.4 and 10.5 at 10.4, one on each side of
    // the ten-unit reach.
    GameObject& wall(float ahead, const std::string& layer) {
        GameObject& o = world.engine().create_object("Obstacle");
        o.set_layer(world.engine().layers().index_of(layer));
        o.transform().set_position({0, 0.67f, object().transform().position().z + ahead});
        o.add_component<BoxCollider>().size = {2, 2, 0.2f};
        return o;
    }
};

// Builds a contact by hand so that a test can call the collision handler directly, with no physics
// step in which bodies really meet. The player and the other car passed here were given no
// collider, so the game object is what tells them apart.
Collision contact_with(GameObject& other) {
    Collision c;
    c.collider = other.get_component<Collider>();
    c.game_object = &other;
    c.relative_velocity = {0, 0, 10};
    return c;
}

// The velocity is read after the single start-up frame, hence the small tolerance around 5. The
// centre of mass is compared exactly, as it has to be the local position of the CoM child itself.
TEST(TrafficDriver, StartUpTakesWheelsLightsAndTheStartingLimitAndPushesAhead) {
    DriverWorld w;
    EXPECT_EQ(w.car->player.get(), &w.world.object("Player"));
    EXPECT_EQ(w.car->wc.size(), 4u);
    EXPECT_EQ(w.car->brakeLights.size(), 2u);
    EXPECT_EQ(w.car->signalLights.size(), 4u);
    EXPECT_FLOAT_EQ(w.car->defMaximumSpeed, 50);
    EXPECT_NEAR(w.car->defY, 0.67f, 0.01f);  // where it stood at its first frame
    EXPECT_NEAR(w.body().velocity().z, 5, 0.01f);
    EXPECT_EQ(w.body().center_of_mass, w.world.object("Car/CoM").transform().local_position());
}

TEST(TrafficDriver, BrakesForAnythingWithinTenUnitsOnItsLayersElseDrivesUpToItsLimit) {
    struct Case {
        const char* what;
        float ahead;  // obstacle distance from the car's origin; 0 for none
        const char* layer;
        bool brakes;
    };
    // The two traffic distances bracket the reach by half a unit. The terrain wall is nearer than
    // either, so only its layer can explain why the car drives on.
    const Case cases[] = {
        {"clear road", 0, "", false},
        {"player's car 8 ahead", 8, "Vehicle", true},
        {"traffic 9.5 ahead", 9.5f, "TrafficCar", true},
        {"traffic 10.5 ahead", 10.5f, "TrafficCar", false},
        {"a wall on another layer", 5, "Terrain", false},
    };
    for (const Case& c : cases) {
        DriverWorld w;
        if (c.ahead > 0) w.wall(c.ahead, c.layer);
        // Speed is three times the velocity, so 3 gives 9. That replaces the start-up push and
        // leaves the obstacle as the only reason to brake.
        w.body().set_velocity({0, 0, 3});  // speed 9, well below the limit
        w.world.step(1);
        EXPECT_TRUE(c.brakes ? w.wheels(0, w.car->brake) : w.wheels(w.car->engineTorque, 0))
            << c.what;
    }
}

// Fixes the comparison as "at or above": speed 30 brakes with a limit of 30 and still drives with
// a limit of 30.01.
TEST(TrafficDriver, AtExactlyItsLimitItBrakesJustBelowItDrives) {
    for (float limit : {30.0f, 30.01f}) {
        DriverWorld w;
        w.car->maximumSpeed = limit;
        w.body().set_velocity({0, 0, 10});  // speed 30 exactly
        w.world.step(1);
        EXPECT_FLOAT_EQ(w.car->speed, 30);
        const bool at_limit = limit == 30.0f;
        EXPECT_TRUE(at_limit ? w.wheels(0, w.car->brake) : w.wheels(w.car->engineTorque, 0))
            << limit;
    }
}

TEST(TrafficDriver, HitByThePlayerItLosesControlAndFreesItsBodyOtherTrafficDoesNothing) {
    DriverWorld w;
    // Sets a lock first, so that the test can see both that traffic contact leaves it alone and
    // that the player's contact clears it.
    w.body().set_constraints(RigidbodyConstraints::FreezeRotation);
    GameObject& other = w.world.engine().create_object("Other Car");
    other.set_layer(w.world.engine().layers().index_of("TrafficCar"));
    w.car->on_collision_enter(contact_with(other));
    EXPECT_TRUE(w.car->canControl);
    EXPECT_EQ(w.body().constraint_flags(), RigidbodyConstraints::FreezeRotation);

    w.car->on_collision_enter(contact_with(w.world.object("Player")));
    EXPECT_FALSE(w.car->canControl);
    EXPECT_EQ(w.body().constraint_flags(), RigidbodyConstraints::None);
    // No frame has run since the contact, so the collision handler itself must have put the brakes
    // on.
    EXPECT_TRUE(w.wheels(0, w.car->brake));
    w.world.step(1);
    EXPECT_TRUE(w.wheels(0, w.car->brake));  // no control: it keeps braking on a clear road
}

TEST(TrafficDriver, ACrashedVehicleRecoversOnlyMoreThanTwentyAheadOfThePlayer) {
    for (float ahead : {20.0f, 20.01f}) {
        DriverWorld w;
        w.car->on_collision_enter(contact_with(w.world.object("Player")));
        // The margin under test is only 0.01. The start-up velocity of 5 would carry the car about
        // 0.1 in a frame of 0.02 s and push the 20.0 case over the threshold.
        w.body().set_velocity({});
        w.object().transform().set_position_and_rotation({1.5f, 2.0f, ahead},
                                                         Quat::euler(0, 70, 20));
        w.world.step(1);
        const bool recovers = ahead > 20;
        EXPECT_EQ(w.car->canControl, recovers) << ahead;
        if (!recovers) continue;
        const Transform& t = w.object().transform();
        // A quaternion and its negative are the same rotation, so upright and facing ahead means w
        // is 1 or -1. Recovery undoes the 70 and 20 degree turns and the height of 2, but keeps x.
        EXPECT_NEAR(std::abs(t.rotation().w), 1, 1e-3f);
        EXPECT_NEAR(t.position().x, 1.5f, 0.05f);  // the lane is the pool's business
        EXPECT_NEAR(t.position().y, w.car->defY, 0.05f);
    }
}

TEST(TrafficDriver, HazardBlinkersFlashWhileCrashedAndGoDarkAtOnceOnRecovery) {
    DriverWorld w;
    Light& blinker = *w.car->signalLights.front();
    w.car->on_collision_enter(contact_with(w.world.object("Player")));
    // Keep it standing still, far behind recovery, through one on and off period.
    float brightest = 0, darkest_after_peak = 10;
    // The car is put back level with the player before each frame, since drifting more than 20
    // ahead would end the crash and stop the blinking.
    for (int frame = 0; frame < 50; ++frame) {
        w.object().transform().set_position({0, 0.67f, 0});
        w.body().set_velocity({});
        w.world.step(1);
        brightest = std::max(brightest, blinker.intensity);
        // Darkness counts only after a bright peak, otherwise the unlit start would satisfy the
        // check. If no peak comes, the value stays at 10 and the test fails.
        if (brightest > 2.5f) darkest_after_peak = std::min(darkest_after_peak, blinker.intensity);
    }
    EXPECT_GT(brightest, 2.5f);
    EXPECT_LT(brightest, 3.0f + 1e-4f);
    EXPECT_LT(darkest_after_peak, 0.5f);

    // Recovery has to begin with a lit blinker; in the off part of the period, dark lights would
    // prove nothing.
    while (blinker.intensity < 1) {  // catch it lit
        w.object().transform().set_position({0, 0.67f, 0});
        w.world.step(1);
    }
    w.object().transform().set_position({0, 0.67f, 30});
    w.world.step(1);  // recovers in this step
    ASSERT_TRUE(w.car->canControl);
    w.world.step(1);
    for (const Ref<Light>& light : w.car->signalLights) EXPECT_EQ(light->intensity, 0);
}

TEST(TrafficDriver, DayLeavesBrakeLightTrailsOffNightLightsThemWithTrails) {
    for (bool night : {false, true}) {
        DriverWorld w(night);
        for (const Ref<Light>& light : w.car->brakeLights) {
            auto* trail = light->game_object().get_component<TrailRenderer>();
            EXPECT_EQ(trail->enabled(), night);
            // Intensity is checked for night alone; by day the test settles only that the trail is
            // off.
            if (night) {
                EXPECT_FLOAT_EQ(light->intensity, 0.35f);
            }
        }
    }
}

// The starting limit is 50, so the band is 40 to 60. Each draw must be taken around that starting
// value: if it were taken around the previous draw, 2000 calls would wander out of the band.
TEST(TrafficDriver, RedrawnLimitsStayWithinTenOfTheStartingLimit) {
    DriverWorld w;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        w.car->RandomizeSpeed();
        lowest = std::min(lowest, w.car->maximumSpeed);
        highest = std::max(highest, w.car->maximumSpeed);
    }
    EXPECT_GE(lowest, 40);
    EXPECT_LE(highest, 60);
    EXPECT_LT(lowest, 41);  // no drift: the whole band around 50 is still reached
    EXPECT_GT(highest, 59);
    w.world.step_seconds(5.1);  // and the timer draws one every 5 s
    EXPECT_GE(w.car->maximumSpeed, 40);
}

TEST(TrafficDriver, OverlappingOtherTrafficMovesItAheadAnythingElseDoesNot) {
    DriverWorld w;
    TrafficPooling& pool = w.world.component<TrafficPooling>("Traffic");
    // Setting the lanes by hand gives two known x values, which the last check can compare
    // exactly.
    pool.pos = {-2.2f, 2.2f};
    GameObject& truck = w.wall(3, "TrafficCar");
    GameObject& sign = w.wall(3, "Terrain");
    const float z = w.object().transform().position().z;
    // The handler is called directly and no frame is stepped, so an unchanged z can be checked for
    // equality. Both boxes stand at the same place and differ in layer alone.
    w.car->on_trigger_stay(*sign.get_component<Collider>());
    EXPECT_EQ(w.object().transform().position().z, z);
    w.car->on_trigger_stay(*truck.get_component<Collider>());
    const Vec3 p = w.object().transform().position();
    EXPECT_GE(p.z - z, 50);
    EXPECT_LE(p.z - z, 499);
    EXPECT_TRUE(p.x == -2.2f || p.x == 2.2f) << p.x;
}

}  // namespace
}  // namespace vw::test
