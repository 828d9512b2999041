// The scene vehicle spawner in a headless world, with the real catalogue of vehicles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/scene_vehicle_spawner.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/chase_camera.hpp"
#include "platform/render/lens_flare.hpp"
#include "platform/render/light.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/store/preferences.hpp"
#include "support/test_world.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/tracked_controller.hpp"
#include "vehicles/vehicle_camera_config.hpp"
#include "vehicles/vehicle_list.hpp"

namespace vw {
namespace {

using test::TestWorld;

// A play scene: catalogue, spawner on a flat floor, a chase camera that starts far from
// every value the spawner writes, a street lamp with a flare, and free-ride platforms.
std::string play_scene(const std::string& game_type, const std::string& day_type,
                       const std::string& rules = "") {
    // The scene is spliced together from raw strings. `rules` lands right after the `_dayType`
    // value, inside the spawner's component, so it must be empty or begin with a comma, as in `,
    // "allowedCarIDs": [14, 17]`. The floor box is 1 high and centred at -0.5, which puts its top
    // at y = 0 with the spawner 1.2 above it.
    return R"({"objects": [
      {"name": "Catalogue", "components": [{"type": "VehicleList"}]},
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [200, 1, 400]}]},
      {"name": "Spawner", "transform": {"position": [0, 1.2, 0]},
       "components": [{"type": "SceneVehicleSpawner", "_gameType": ")" +
           game_type + R"(", "_dayType": ")" + day_type + R"(")" + rules + R"(}]},
      {"name": "Camera", "tag": "MainCamera",
       "components": [{"type": "Camera"},
                      {"type": "ChaseCamera", "distance": 33, "height": 44, "reverse_look": true}]},
      {"name": "Street lamp", "components": [{"type": "Light"}, {"type": "LensFlare"}]},
      {"name": "Platforms"}]})";
}

// Gives each test a world of its own whose preferences mark every vehicle as owned, so the stored
// CarIndex alone picks the vehicle. Preferences outlive a scene load within one test: play counts
// and stored choices carry over from one spawn() to the next, while scene objects start afresh.
class Spawner : public ::testing::Test {
  protected:
    // These tests are about what a spawn sets up, so the player owns every vehicle; which
    // one a profile may start is tested below.
    Spawner() {
        // Ownership is one key per vehicle, the index appended to the name: OwnedCarIndex0 up to
        // OwnedCarIndex17.
        for (int i = 0; i < vehicle_count(); ++i) w.prefs().set_int(cat("OwnedCarIndex", i), 1);
    }

    // Loads the scene and runs its first frame, at whose end the vehicle appears.
    GameObject& spawn(const std::string& game_type, const std::string& day_type = "day") {
        // Each call loads the scene anew, so references into the scene of an earlier call must not
        // be used after it. Without a vehicle the failure is recorded and the spawner object is
        // returned in its place, because a reference has to refer to something.
        EXPECT_TRUE(w.load(play_scene(game_type, day_type))) << testing::PrintToString(w.errors());
        w.step();
        GameObject* v = w.engine().find_with_tag("Player");
        if (!v) ADD_FAILURE() << "no vehicle was spawned";
        return v ? *v : w.object("Spawner");
    }
    ChaseCamera& camera() { return w.component<ChaseCamera>("Camera"); }
    // Picks the lights by object name, so other lights on a vehicle are not taken for head lights.
    std::vector<Light*> head_lights(GameObject& vehicle) {
        std::vector<Light*> lights, heads;
        vehicle.get_components_in_children<Light>(lights);
        for (Light* l : lights)
            if (l->game_object().name() == "Head light") heads.push_back(l);
        return heads;
    }

    TestWorld w;
};

TEST_F(Spawner, CatalogueHasOneTemplatePerVehicleInIndexOrder) {
    // Asserted first because the loop below indexes the catalogue with a fixed 18.
    ASSERT_EQ(vehicle_count(), 18);
    EXPECT_EQ(vehicle_resource_path(13), "PlayerVehicles/BigfootYellow");
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "C", "components": [{"type": "VehicleList"}]}]})"));
    const auto& cars = w.component<VehicleList>("C").playerCars;
    ASSERT_EQ(cars.size(), 18u);
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(vehicle_name(i));
        ASSERT_TRUE(cars[i]);
        // Placed 10 apart along x, vehicle 3 at x = 30 for example, and destroyed at the end of
        // its pass.
        GameObject* v = w.engine().instantiate(cars[i], {i * 10.0f, 0, 0}, {});
        ASSERT_TRUE(v);
        EXPECT_EQ(v->name(), vehicle_name(i));
        EXPECT_EQ(v->tag(), "Player");
        EXPECT_EQ(v->layer(), w.engine().layers().index_of("Vehicle"));
        EXPECT_TRUE(v->get_component<VehicleCameraConfig>());
        EXPECT_EQ(head_lights(*v).size(), 2u);
        w.engine().destroy(*v);
    }
    // Read once after the loop, so an error logged while any of the 18 was created fails the test.
    EXPECT_TRUE(w.logged_errors().empty()) << testing::PrintToString(w.logged_errors());
}

TEST_F(Spawner, HighwayUsesTheFixedCameraWhateverTheVehicleSays) {
    // Monster's own camera is 13 / 7 with reverse-look on.
    w.prefs().set_int("CarIndex", 8);
    // Starting from 4 shows that the spawn adds to the stored count: 5 is expected below, where a
    // plain write of 1 would fail.
    w.prefs().set_int("TotalHighwayPlays", 4);
    GameObject& v = spawn("highwayMode");
    EXPECT_EQ(v.name(), "Monster");
    EXPECT_EQ(camera().target.get(), &v);
    // The scene's camera starts at 33 / 44 with reverse-look on, so 7 / 7 and off can only have
    // been written by the spawn.
    EXPECT_EQ(camera().distance, 7);
    EXPECT_EQ(camera().height, 7);
    EXPECT_FALSE(camera().reverse_look);
    CarController& car = *v.get_component<CarController>();
    EXPECT_TRUE(car.highwayMode);
    EXPECT_EQ(car.highspeedsteerAngle, 15);
    // The run controller is looked up by its registered type name, so its header is not needed
    // here.
    EXPECT_TRUE(v.get_component(*registry().find("PlayerHandler")));
    EXPECT_EQ(w.prefs().get_int("TotalHighwayPlays"), 5);
    // Checks that the keys are absent, not merely zero: a highway play must not touch the other
    // modes' counters.
    EXPECT_FALSE(w.prefs().has_key("FreeRoamPlays"));
    EXPECT_FALSE(w.prefs().has_key("TotalArenaPlays"));
}

TEST_F(Spawner, FreeRoamAndArenaFollowTheVehiclesOwnCamera) {
    // Both modes run in one world, so the counters checked after the loop cover the two spawns
    // together: one play each, and none for the highway.
    for (const char* mode : {"freeRoamMode", "arenaMode"}) {
        SCOPED_TRACE(mode);
        w.prefs().set_int("CarIndex", 8);
        GameObject& v = spawn(mode);
        const VehicleCameraConfig& config = *v.get_component<VehicleCameraConfig>();
        EXPECT_EQ(camera().target.get(), &v);
        EXPECT_EQ(camera().distance, config.distance);
        EXPECT_EQ(camera().height, config.height);
        EXPECT_EQ(camera().reverse_look, config.reverseCam);
        // Guards the comparisons above: if the vehicle's own distance were 7, the highway's fixed
        // camera would pass them too.
        EXPECT_NE(config.distance, 7);
        EXPECT_FALSE(v.get_component<CarController>()->highwayMode);
        EXPECT_TRUE(v.get_component(*registry().find("PlayerHandler")));
    }
    EXPECT_EQ(w.prefs().get_int("FreeRoamPlays"), 1);
    EXPECT_EQ(w.prefs().get_int("TotalArenaPlays"), 1);
    EXPECT_FALSE(w.prefs().has_key("TotalHighwayPlays"));
}

TEST_F(Spawner, HelicopterSceneLeavesTheCameraAloneButCountsAFreeRoamPlay) {
    // The game type below is still freeRoamMode; the stored scene name is what marks this as the
    // helicopter scene.
    w.prefs().set_string("SceneIndex", "Helicopter");
    w.prefs().set_int("CarIndex", 17);
    GameObject& v = spawn("freeRoamMode");
    // No target, and the scene's own 33 / 44 / reverse-look still in place, show that the spawner
    // wrote nothing to the chase camera.
    EXPECT_FALSE(camera().target);
    EXPECT_EQ(camera().distance, 33);
    EXPECT_EQ(camera().height, 44);
    EXPECT_TRUE(camera().reverse_look);
    EXPECT_TRUE(v.get_component(*registry().find("PlayerHandler")));
    EXPECT_EQ(w.prefs().get_int("FreeRoamPlays"), 1);
}

TEST_F(Spawner, OnlyTheMonsterInFreeRoamHidesThePlatforms) {
    struct Case {
        int car;
        const char* mode;
        bool platforms_shown;
    };
    // The first row is the one that hides. The next two keep vehicle 8 and change the mode, the
    // last two keep free roam and change the vehicle, so neither condition is enough alone.
    const Case cases[] = {{8, "freeRoamMode", false},
                          {8, "highwayMode", true},
                          {8, "arenaMode", true},
                          {11, "freeRoamMode", true},
                          {0, "freeRoamMode", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.car << " " << c.mode);
        w.prefs().set_int("CarIndex", c.car);
        spawn(c.mode);
        // find() passes over inactive objects, so null means hidden. The platforms hidden in the
        // first case do not affect the later ones, since spawn() loads the scene again.
        EXPECT_EQ(w.find("Platforms") != nullptr, c.platforms_shown);
    }
}

TEST_F(Spawner, NightGivesEachHeadLightOneShaftAndLightsTheTrails) {
    w.prefs().set_int("CarIndex", 5);
    GameObject& v = spawn("highwayMode", "night");
    EXPECT_TRUE(v.get_component<CarController>()->nightMode);
    std::vector<Light*> heads = head_lights(v);
    ASSERT_EQ(heads.size(), 2u);
    for (Light* h : heads) {
        EXPECT_EQ(h->intensity, 1);
        // Exactly one child: a second shaft on the same light would fail here, and the assertion
        // also makes child(0) below valid.
        ASSERT_EQ(h->transform().child_count(), 1u);
        GameObject& shaft = h->transform().child(0).game_object();
        EXPECT_EQ(shaft.name(), "LightShaft");
        // Compares world positions, so the shaft has to sit at the light itself, not merely hang
        // under it.
        EXPECT_LT(distance(shaft.transform().position(), h->transform().position()), 1e-4f);
    }
    std::vector<TrailRenderer*> trails;
    v.get_components_in_children<TrailRenderer>(trails, true);
    // Without this the loop below would pass on a vehicle that has no trails at all.
    ASSERT_FALSE(trails.empty());
    for (TrailRenderer* t : trails) EXPECT_TRUE(t->enabled());
}

TEST_F(Spawner, DayDarkensHeadLightsAndSwitchesTrailsOff) {
    GameObject& v = spawn("highwayMode", "day");
    EXPECT_FALSE(v.get_component<CarController>()->nightMode);
    for (Light* h : head_lights(v)) {
        // By day a head light stays in place but gives no light, and no shaft is hung under it.
        EXPECT_EQ(h->intensity, 0);
        EXPECT_EQ(h->transform().child_count(), 0u);
    }
    std::vector<TrailRenderer*> trails;
    v.get_components_in_children<TrailRenderer>(trails, true);
    ASSERT_FALSE(trails.empty());
    for (TrailRenderer* t : trails) EXPECT_FALSE(t->enabled());
}

TEST_F(Spawner, LensFlaresOffRemovesFlaresAndFlareLayers) {
    struct Case {
        const char* stored;  // nullptr: absent
        bool flares_kept;
    };
    // The absent case has to come first: the preferences last through the loop, so the key exists
    // from the second case on. An absent key counts as 0 and removes the flares; both 1 and 2 keep
    // them.
    for (const Case& c :
         {Case{nullptr, false}, Case{"0", false}, Case{"1", true}, Case{"2", true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored) w.prefs().set_int("LensFlares", std::stoi(c.stored));
        spawn("highwayMode");
        // One setting governs two places, the flare on a scene light and the flare layer on the
        // camera, and both must agree.
        EXPECT_EQ(w.object("Street lamp").get_component<LensFlare>() != nullptr, c.flares_kept);
        EXPECT_EQ(w.component<Camera>("Camera").flare_layer, c.flares_kept);
    }
}

TEST_F(Spawner, BadCarIndexSpawnsVehicleZeroAndSaysSo) {
    // One below the first index, one past the last (17), and one far outside.
    for (int bad : {-1, 18, 1000}) {
        SCOPED_TRACE(bad);
        // The log would otherwise keep the previous pass's errors, and the check below wants this
        // pass's alone.
        w.clear_log();
        w.prefs().set_int("CarIndex", bad);
        GameObject& v = spawn("highwayMode");
        EXPECT_EQ(v.name(), "Sahin");
        // Counts the errors that name the bad index. The space searched for after the number keeps
        // a longer number from matching, so 18 is not found in 180.
        int said = 0;
        for (const std::string& e : w.logged_errors())
            said += e.find("vehicle " + std::to_string(bad) + " ") != std::string::npos;
        EXPECT_EQ(said, 1) << testing::PrintToString(w.logged_errors());
    }
}

TEST_F(Spawner, EmptyCatalogueSlotSpawnsVehicleZero) {
    w.prefs().set_int("CarIndex", 3);
    // Loads the scene without spawn(), because the slot has to be emptied after the catalogue
    // exists but before the first frame, at whose end the spawner reads it.
    ASSERT_TRUE(w.load(play_scene("freeRoamMode", "day")));
    // A vehicle whose template is missing from this install.
    w.component<VehicleList>("Catalogue").playerCars[3] = Prefab{};
    w.step();
    GameObject* v = w.engine().find_with_tag("Player");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name(), "Sahin");
    ASSERT_FALSE(w.logged_errors().empty());
    // The first logged error must name the slot that was asked for, 3, not the vehicle that took
    // its place.
    EXPECT_NE(w.logged_errors()[0].find("vehicle 3 has no template"), std::string::npos);
    // The play is counted even though another vehicle was put in.
    EXPECT_EQ(w.prefs().get_int("FreeRoamPlays"), 1);
}

TEST_F(Spawner, WaitsForTheFirstFrameToEndAndUnpausesTheGame) {
    // Time scale 0 is a paused game and 20 is a frame rate the spawner does not use; both are set
    // before loading, so the 1 and 50 expected below must come from the spawner.
    w.engine().time().set_time_scale(0);
    w.engine().time().set_target_frame_rate(20);
    ASSERT_TRUE(w.load(play_scene("highwayMode", "day")));
    // Loading alone spawns nothing; the vehicle is there only once a frame has run.
    EXPECT_FALSE(w.engine().find_with_tag("Player"));
    w.step();
    EXPECT_TRUE(w.engine().find_with_tag("Player"));
    EXPECT_EQ(w.engine().time().time_scale(), 1);
    EXPECT_EQ(w.engine().time().target_frame_rate(), 50);
    EXPECT_EQ(SceneVehicleSpawner::Instance(w.engine())->_gameType, GameType::highwayMode);
}

TEST_F(Spawner, HighwayLaunchPushesTheVehicleForward) {
    GameObject& v = spawn("highwayMode");
    // The vehicle appears at the end of the frame run by spawn(), so this is the first step that
    // can move it. The push alone gives 250 × 0.02 = 5 m/s, and the limit of 4 leaves some room
    // for losses.
    w.step();
    // 250 m/s² over one 0.02 s step, whatever the mass, before the engine adds its own.
    EXPECT_GT(v.get_component<Rigidbody>()->velocity().z, 4.0f);
}

// Bull (15) and Tiger (16) skid-steer: the spawner's highway settings find no such fields on
// their controller and must pass over it quietly, and the vehicle must still drive.
TEST_F(Spawner, TrackedVehiclesSpawnWithTheirOwnControllerAndDrive) {
    // Two vehicles in three modes make six spawns in one world, with the log running on through
    // all of them.
    for (int index : {15, 16})
        for (const char* mode : {"highwayMode", "freeRoamMode", "arenaMode"}) {
            SCOPED_TRACE(testing::Message() << vehicle_name(index) << " in " << mode);
            w.prefs().set_int("CarIndex", index);
            GameObject& v = spawn(mode);
            EXPECT_EQ(v.name(), vehicle_name(index));
            // The lack of a CarController is what the highway settings must cope with, so it is
            // checked along with the presence of the tracked one.
            EXPECT_FALSE(v.get_component<CarController>());
            TrackedController* tank = v.get_component<TrackedController>();
            ASSERT_TRUE(tank);
            EXPECT_EQ(tank->leftTrackWheels.size(), 2u);
            EXPECT_EQ(tank->rightTrackWheels.size(), 2u);
            EXPECT_EQ(camera().target.get(), &v);
            w.input().set_axis("Vertical", 1);
            w.step_seconds(3);
            // The spawner stands at x = 0, z = 0, so z is the distance driven forward and x the
            // drift to the side. Unequal tracks would turn the vehicle and show up in x.
            EXPECT_GT(v.transform().position().z, 3) << "it did not drive off";
            EXPECT_GT(tank->speed, 10);
            EXPECT_NEAR(v.transform().position().x, 0, 1) << "both tracks pull alike";
            // The axis belongs to the world, not the scene, so the next vehicle would otherwise
            // spawn with the throttle still open.
            w.input().clear_axis("Vertical");
            // This scene has no highway or arena handler, and says so; nothing else may.
            for (const std::string& e : w.logged_errors())
                EXPECT_NE(e.find("without a"), std::string::npos) << e;
        }
}

// A stored vehicle that the scene's mode does not take, or that the player never bought,
// makes way for the first owned vehicle the mode takes; the helicopter mode with nothing
// owned that flies takes the stored helicopter, else the first one.
TEST(SpawnerChoice, AVehicleTheModeOrThePlayerCannotHaveIsNeverSpawned) {
    // Both strings start with a comma because play_scene() appends them to the spawner's fields.
    // One list names what a mode refuses, the other the only vehicles it takes.
    const std::string highway = R"(, "forbiddenCarIDs": [14, 15, 16, 17])";
    const std::string heli = R"(, "allowedCarIDs": [14, 17])";
    // Vehicle 0 needs no purchase: with 3 and 15 owned and 15 forbidden, the result is Sahin (0),
    // not vehicle 3, although no key for 0 is written. With 3 stored and 3 and 17 owned, the
    // helicopter list refuses 3 and the first owned vehicle left is 17, Helicopter.
    struct Case {
        std::string rules;
        int stored;
        std::vector<int> owned;
        const char* expected;
    } cases[] = {
        {highway, 17, {17}, "Sahin"},     // a helicopter on the highway
        {highway, 15, {3, 15}, "Sahin"},  // the first owned car, whatever else is owned
        {highway, 5, {}, "Sahin"},        // never bought
        {highway, 5, {5}, "Jeep1"},       // an ordinary choice
        {heli, 0, {}, "Chopper"},         // a car on the helipad
        {heli, 3, {3, 17}, "Helicopter"},
        {heli, 17, {}, "Helicopter"},  // stored, allowed, not bought: nothing owned flies
        {"", 9, {9}, "Medic"},         // a scene without lists takes every vehicle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rules << " stored " << c.stored);
        // A new world for each case, since ownership keys from one case would change the choice in
        // the next. The fixture is not used because it marks every vehicle as owned.
        TestWorld w;
        w.prefs().set_int("CarIndex", c.stored);
        for (int v : c.owned) w.prefs().set_int(cat("OwnedCarIndex", v), 1);
        ASSERT_TRUE(w.load(play_scene("freeRoamMode", "day", c.rules)))
            << testing::PrintToString(w.errors());
        w.step();
        GameObject* v = w.engine().find_with_tag("Player");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->name(), c.expected);
        // Replacing a vehicle under these rules is ordinary and logs nothing, unlike an index
        // outside the catalogue or an empty slot.
        EXPECT_TRUE(w.logged_errors().empty()) << testing::PrintToString(w.logged_errors());
        // The replacement is for this spawn only, so the player's choice still stands for a scene
        // that takes it.
        EXPECT_EQ(w.prefs().get_int("CarIndex"), c.stored) << "the stored choice is kept";
    }
}

// The shipped scenes carry their mode's lists.
TEST(SpawnerChoice, TheShippedScenesKeepHelicoptersOffTheRoadAndCarsOffTheHelipad) {
    struct Case {
        const char* scene;
        int stored;
        const char* expected;
    } cases[] = {
        {"Town_Highway", 17, "Sahin"}, {"Arena", 14, "Sahin"}, {"Helicopter", 0, "Chopper"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TestWorld w;
        w.prefs().set_string("SceneIndex", c.scene);
        w.prefs().set_int("CarIndex", c.stored);
        // The stored vehicle is marked as bought, so only the scene's own lists can be the reason
        // it is replaced.
        w.prefs().set_int(cat("OwnedCarIndex", c.stored), 1);
        ASSERT_TRUE(w.load_scene(c.scene));
        w.step(3);
        GameObject* v = w.engine().find_with_tag("Player");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->name(), c.expected);
    }
}

}  // namespace
}  // namespace vw
