#pragma once
// Every play scene has one: at the end of the scene's first frame it creates the vehicle the
// player chose (profile "CarIndex") at its own position and rotation, then sets the scene up
// for its mode and time of day: the highway pools or the arena controller, the chase camera,
// the lens-flare setting, head lights and trails, the run controller, and the play counter.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"
#include "state/scene_mode.hpp"

namespace vw {

class ChaseCamera;
class Light;
class TrailRenderer;

VW_ENUM(SpawnerDayType, day, night);

class SceneVehicleSpawner : public Component, public SceneMode {
  public:
    using GameType = vw::GameType;
    using DayType = SpawnerDayType;

    static SceneVehicleSpawner* Instance(Engine& engine);

    GameType _gameType = GameType::freeRoamMode;
    DayType _dayType = DayType::day;
    std::vector<Prefab> playerCars;  // the catalogue's templates, taken at start
    Ref<ChaseCamera> carCamera;      // the scene's chase camera, found at start
    Prefab lightShaft;               // "LightShaft", empty when absent
    // The vehicles this scene's mode lets the player drive: none of `forbiddenCarIDs`, and
    // only those of `allowedCarIDs` when it is not empty.
    std::vector<int> forbiddenCarIDs;
    std::vector<int> allowedCarIDs;

    // Creates and configures the player's vehicle. An index outside the catalogue, or an
    // empty slot, spawns vehicle 0 instead (logged as an error). A vehicle the mode does not
    // allow, or one the player does not own, makes way for the first owned vehicle the mode
    // allows (see choose_vehicle).
    void Spawn(int carIndex);
    // The vehicle the last Spawn created (null before, or when it could not spawn).
    GameObject* spawned() const { return spawned_.get(); }

    GameType game_type() const override { return _gameType; }
    const Transform& start_point() const override { return transform(); }

    void start() override;

  private:
    Sequence StartUp();
    int usable_index(int carIndex);
    void apply_lens_flares();
    void setup_highway(GameObject& vehicle);
    void setup_arena(GameObject& vehicle);
    void setup_free_roam(GameObject& vehicle, int carIndex);
    void apply_day_type(GameObject& vehicle);
    void attach_run_controller(GameObject& vehicle);
    void attach_stuck_reset(GameObject& vehicle);
    void follow_with_config(GameObject& vehicle);
    void count_play(std::string_view key);

    Ref<GameObject> spawned_;
    // Scratch lists of the spawn, kept to reuse their storage.
    std::vector<TrailRenderer*> trails_;
    std::vector<Light*> vehicle_lights_;
    std::vector<Light*> scene_lights_;
};

}  // namespace vw
