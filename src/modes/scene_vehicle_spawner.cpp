/*
 * Turns the saved vehicle index into a configured vehicle. StartUp waits for the end of the frame,
 * gathers the catalogue, chase camera and light shaft template, and calls Spawn, which settles on
 * a usable index, creates the vehicle, runs the setup of the scene's mode and then applies the
 * time of day. The light and trail lists are filled by Spawn just after the vehicle exists and
 * read by the later steps, so those steps depend on being called from it. A missing camera, pool
 * or arena does not stop the rest of the setup.
 */
#include "modes/scene_vehicle_spawner.hpp"

#include "highway/coins_pooling.hpp"
#include "highway/player_handler.hpp"
#include "highway/road_pooling.hpp"
#include "highway/traffic_pooling.hpp"
#include "modes/arena_handler.hpp"
#include "modes/stuck_reset.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/chase_camera.hpp"
#include "platform/render/lens_flare.hpp"
#include "platform/render/light.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/tracked_controller.hpp"
#include "vehicles/vehicle_camera_config.hpp"
#include "vehicles/vehicle_list.hpp"
#include "vehicles/vehicle_rules.hpp"

namespace vw {

VW_COMPONENT(SceneVehicleSpawner) {
    using S = SceneVehicleSpawner;
    t.field("_gameType", &S::_gameType);
    t.field("_dayType", &S::_dayType);
    t.field("playerCars", &S::playerCars).state();
    t.field("carCamera", &S::carCamera).state();
    t.field("lightShaft", &S::lightShaft).state();
    t.field("forbiddenCarIDs", &S::forbiddenCarIDs);
    t.field("allowedCarIDs", &S::allowedCarIDs);
    t.op("Spawn", &S::Spawn);
}

namespace {
// Compared with the catalogue index in setup_free_roam, so the enum's numbering has to match the
// order of playerCars.
constexpr int kMonster = static_cast<int>(Vehicle_List::Monster);
// Highway runs always use this camera, whatever the vehicle's own settings say.
constexpr float kHighwayCameraDistance = 7;
constexpr float kHighwayCameraHeight = 7;
// The push that gets a highway run rolling, m/s² for one physics step.
constexpr float kHighwayLaunch = 250;
constexpr float kHighwaySteerAngle = 15;  // degrees at high speed
}  // namespace

SceneVehicleSpawner* SceneVehicleSpawner::Instance(Engine& engine) {
    return SceneSingleton<SceneVehicleSpawner>::get(engine);
}

void SceneVehicleSpawner::start() {
    start_sequence("StartUp", StartUp());
}

Sequence SceneVehicleSpawner::StartUp() {
    // Every other component of the scene has finished its own start-up by then.
    co_await end_of_frame();
    Engine& e = engine();
    // A previous scene may have left the game paused.
    e.time().set_time_scale(1);
    e.time().set_target_frame_rate(50);
    if (VehicleList* list = VehicleList::Instance(e))
        playerCars = list->playerCars;
    else
        e.log().error(
            cat(game_object().path(), ": SceneVehicleSpawner: the scene has no VehicleList"));
    carCamera = Ref<ChaseCamera>(e.find_object_of_type<ChaseCamera>());
    lightShaft = e.load_template("LightShaft");
    // Comes last because Spawn and the steps it calls read playerCars, carCamera and lightShaft.
    // With an empty catalogue it logs errors and creates nothing.
    Spawn(e.prefs().get_int(profile::CarIndex));
}

// Settles the index in two passes: a number without a template becomes 0, then choose_vehicle
// applies ownership and the mode's lists to the result. With 12 vehicles, a saved 40 is already 0
// when choose_vehicle sees it.
int SceneVehicleSpawner::usable_index(int carIndex) {
    const int n = static_cast<int>(playerCars.size());
    // The range is tested before the cast, since a negative i turned into size_t would index far
    // past the end.
    auto has_template = [&](int i) {
        return i >= 0 && i < n && static_cast<bool>(playerCars[static_cast<std::size_t>(i)]);
    };
    if (!has_template(carIndex)) {
        // A stale or corrupt profile must not leave the player without a vehicle.
        engine().log().error(
            cat("SceneVehicleSpawner: vehicle ", carIndex,
                carIndex >= 0 && carIndex < n ? " has no template" : " is not in the catalogue",
                "; spawning vehicle 0 instead"));
        carIndex = 0;
    }
    // The template is tested along with the mode, so an empty slot is turned down even when the
    // lists allow its number.
    const int chosen = choose_vehicle(engine().prefs(), carIndex, n, [&](int i) {
        return has_template(i) && mode_allows(forbiddenCarIDs, allowedCarIDs, i);
    });
    // No vehicle passed both tests. The index from the first pass is used even though the mode
    // does not allow it, so that the player still gets something to drive.
    if (chosen < 0) {
        engine().log().error(cat(game_object().path(),
                                 ": SceneVehicleSpawner: this mode allows no vehicle of the "
                                 "catalogue; spawning vehicle ",
                                 carIndex));
        return carIndex;
    }
    if (chosen != carIndex)
        engine().log().info(cat("SceneVehicleSpawner: vehicle ", carIndex,
                                " is not owned or not allowed in this mode; spawning vehicle ",
                                chosen, " instead"));
    return chosen;
}

void SceneVehicleSpawner::Spawn(int carIndex) {
    Engine& e = engine();
    carIndex = usable_index(carIndex);
    // Needed after usable_index, which can still return 0 when the catalogue is empty or slot 0
    // has no template.
    if (carIndex < 0 || carIndex >= static_cast<int>(playerCars.size()) ||
        !playerCars[static_cast<std::size_t>(carIndex)]) {
        e.log().error(cat("SceneVehicleSpawner: the catalogue has no vehicle ", carIndex,
                          "; nothing to spawn"));
        return;
    }
    GameObject* vehicle = e.instantiate(playerCars[static_cast<std::size_t>(carIndex)],
                                        transform().position(), transform().rotation());
    if (!vehicle) return;
    spawned_ = Ref<GameObject>(vehicle);

    // These lists hold raw pointers that are good only for the objects of the current spawn, so
    // entries of an earlier call must not stay.
    trails_.clear();
    vehicle_lights_.clear();
    scene_lights_.clear();
    vehicle->get_components_in_children<TrailRenderer>(trails_);
    vehicle->get_components_in_children<Light>(vehicle_lights_);
    // Searched after the vehicle is created, so its own lights can be in this list as well.
    e.find_objects_of_type<Light>(scene_lights_);

    if (e.prefs().get_int(profile::LensFlares) == 0) apply_lens_flares();

    switch (_gameType) {
        case GameType::arenaMode:
            setup_arena(*vehicle);
            break;
        case GameType::highwayMode:
            setup_highway(*vehicle);
            break;
        case GameType::freeRoamMode:
            setup_free_roam(*vehicle, carIndex);
            break;
    }
    // By now the mode's setup has added the run controller, so it is on the vehicle when the night
    // message goes out.
    apply_day_type(*vehicle);
}

// Takes the flares away, which is why Spawn calls it when the setting is 0. The flare components
// are destroyed, not disabled, so changing the setting later does not bring them back in this
// scene.
void SceneVehicleSpawner::apply_lens_flares() {
    Engine& e = engine();
    for (Light* light : scene_lights_)
        if (LensFlare* flare = light->game_object().get_component<LensFlare>()) e.destroy(*flare);
    std::vector<Camera*> cameras;
    e.find_objects_of_type<Camera>(cameras);
    for (Camera* cam : cameras) cam->flare_layer = false;
}

void SceneVehicleSpawner::attach_run_controller(GameObject& vehicle) {
    vehicle.add_component<PlayerHandler>();
}

void SceneVehicleSpawner::attach_stuck_reset(GameObject& vehicle) {
    // Wheeled and tracked vehicles only: a helicopter is never wedged on its wheels.
    if (!vehicle.get_component<CarController>() && !vehicle.get_component<TrackedController>())
        return;
    vehicle.add_component<StuckReset>().resetPoint = Ref<GameObject>(&game_object());
}

void SceneVehicleSpawner::follow_with_config(GameObject& vehicle) {
    ChaseCamera* cam = carCamera.get();
    if (!cam) return;
    // Declared outside the branch because config may point to it until the last read below. A
    // vehicle without a config thus gets the default-constructed values, whatever the camera held
    // before.
    VehicleCameraConfig fallback;
    const VehicleCameraConfig* config = vehicle.get_component<VehicleCameraConfig>();
    if (!config) {
        engine().log().error(
            cat(vehicle.name(), ": no VehicleCameraConfig; the camera keeps its defaults"));
        config = &fallback;
    }
    cam->target = Ref<GameObject>(&vehicle);
    cam->distance = config->distance;
    cam->height = config->height;
    cam->reverse_look = config->reverseCam;
}

// Counts spawns, not scene visits: each Spawn that reaches a mode's setup adds one, so a second
// one in the same scene takes 4 plays to 6 in total.
void SceneVehicleSpawner::count_play(std::string_view key) {
    Preferences& prefs = engine().prefs();
    prefs.set_int(key, prefs.get_int(key) + 1);
}

void SceneVehicleSpawner::setup_arena(GameObject& vehicle) {
    ArenaHandler* arena = engine().find_object_of_type<ArenaHandler>();
    attach_run_controller(vehicle);
    if (arena) arena->playerCar = Ref<GameObject>(&vehicle);
    attach_stuck_reset(vehicle);
    follow_with_config(vehicle);
    // SpawnAI waits until playerCar is set and the vehicle has its run controller and camera.
    if (arena)
        arena->SpawnAI();
    else
        engine().log().error("SceneVehicleSpawner: an arena scene without an ArenaHandler");
    count_play(profile::TotalArenaPlays);
}

void SceneVehicleSpawner::setup_highway(GameObject& vehicle) {
    Engine& e = engine();
    RoadPooling* road = e.find_object_of_type<RoadPooling>();
    TrafficPooling* traffic = e.find_object_of_type<TrafficPooling>();
    CoinsPooling* coins = e.find_object_of_type<CoinsPooling>();
    if (road) road->player = Ref<GameObject>(&vehicle);
    if (traffic) traffic->player = Ref<GameObject>(&vehicle);
    if (coins) coins->player = Ref<GameObject>(&vehicle);
    // Initialising starts only after the road, traffic and coin pools have all been given the new
    // vehicle.
    if (traffic) traffic->Initializing();
    if (coins) coins->Initializing();
    // Acceleration mode leaves mass out, so heavy and light vehicles start alike: with a physics
    // step of 0.02 s, 250 m/s² adds 5 m/s along the vehicle's own forward axis.
    if (Rigidbody* body = vehicle.get_component<Rigidbody>())
        body->add_relative_force(Vec3::forward() * kHighwayLaunch, ForceMode::Acceleration);
    if (CarController* car = vehicle.get_component<CarController>()) {
        car->highwayMode = true;
        car->highspeedsteerAngle = kHighwaySteerAngle;
    } else if (TrackedController* tracked = vehicle.get_component<TrackedController>()) {
        // Tracked vehicles steer by their tracks: no high-speed steering angle to set.
        tracked->highwayMode = true;
    }
    attach_run_controller(vehicle);
    if (ChaseCamera* cam = carCamera.get()) {
        cam->target = Ref<GameObject>(&vehicle);
        cam->distance = kHighwayCameraDistance;
        cam->height = kHighwayCameraHeight;
        cam->reverse_look = false;
    }
    count_play(profile::TotalHighwayPlays);
}

// In the helicopter scene the chase camera is left without a target on purpose: HeliCamera acts
// only while there is none, so setting one here would shut out its distance and height. Platforms
// hidden for the monster truck are not shown again by a later spawn of another vehicle.
void SceneVehicleSpawner::setup_free_roam(GameObject& vehicle, int carIndex) {
    Engine& e = engine();
    attach_run_controller(vehicle);
    // The helicopter scene runs its own camera.
    if (e.prefs().get_string(profile::SceneIndex) != "Helicopter") follow_with_config(vehicle);
    attach_stuck_reset(vehicle);
    // The monster truck is too tall for the free-ride platforms.
    if (carIndex == kMonster)
        if (GameObject* platforms = e.find("Platforms")) platforms->set_active(false);
    count_play(profile::FreeRoamPlays);
}

// Trails and head lights are set for day as well as night, so the template's own state does not
// matter; only night goes on to the shafts. Lamps are matched by the exact name "Head light": one
// named otherwise keeps its intensity and gets no shaft.
void SceneVehicleSpawner::apply_day_type(GameObject& vehicle) {
    Engine& e = engine();
    const bool night = _dayType == DayType::night;
    if (night) e.send_message(vehicle, "EnableNightMode", false);
    for (TrailRenderer* trail : trails_) trail->set_enabled(night);
    for (Light* light : vehicle_lights_)
        if (light->game_object().name() == "Head light") light->intensity = night ? 1.0f : 0.0f;
    if (!night) return;
    if (!lightShaft) {
        e.log().error(
            "SceneVehicleSpawner: no \"LightShaft\" template; head lights have no shafts");
        return;
    }
    // Works per light, so two lamps of that name give two shafts, each created at its own lamp's
    // position and rotation.
    for (Light* light : vehicle_lights_) {
        GameObject& lamp = light->game_object();
        if (lamp.name() != "Head light") continue;
        e.instantiate(lightShaft, lamp.transform().position(), lamp.transform().rotation(), &lamp);
    }
}

}  // namespace vw
