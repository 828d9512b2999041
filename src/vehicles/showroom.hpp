#pragma once
// The 3D garage of the main menu: one vehicle of the catalogue at a time, previewed at the
// spawn point on the turntable. The arrow buttons step through the catalogue, wrapping at
// both ends, at most one change per cool-down. The mode flags say which kind of scene the
// player chose (profile "SceneIndex"), so the shop knows which vehicles it may offer.
//
// The preview is only a look at the template: it is told to ignore the driver
// ("DisableController") and its bodies are made kinematic, so it neither drives nor falls,
// and it rides on the turntable as a child of the spawn point.
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"
#include "ui/menu_targets.hpp"

namespace vw {

class Showroom : public Component, public ShowroomPreview {
  public:
    // Seconds that must pass between two changes of vehicle.
    static constexpr float kCoolDown = 0.5f;

    static Showroom* Instance(Engine& engine);

    std::vector<Prefab> playerCars;  // the catalogue's templates, by vehicle index
    int carIndex = 0;                // the vehicle on show
    Ref<GameObject> spawnTransform;  // where the preview stands (unset: this object)
    bool arenaMode = false;          // arena or free ride
    bool highwayMode = false;
    bool FreeMode = false;  // set together with arenaMode: free ride shares the arena's list
    bool HeliMode = false;
    Ref<GameObject> currentCar;  // the preview vehicle
    // Seconds since the last change of vehicle. It starts as if the last change was long
    // ago, so the first preview is never held back.
    float coolDownTime = kCoolDown;

    // Shows vehicle `carIndex` in place of the one on show.
    void SpawnCar();
    void positiveCarIndex();
    void negativeCarIndex();
    // Shows vehicle `index` (a pick from the garage's list), cool-down or not.
    void ShowCar(int index);
    // Shows the vehicle the player would start in the chosen mode: the stored choice when
    // it is owned and allowed, else the first owned one the mode allows, else the first one
    // the mode allows (the one to buy). Called when the garage opens.
    void ShowChoice() override;

    // Sets the four mode flags for the scene name the player chose.
    void set_mode_flags(std::string_view scene_name);

    void on_enable() override;
    void start() override;
    void update() override;

  private:
    void take_catalogue();
    void step_vehicle(int by);
    void remove_preview();

    bool opened_ = false;  // a vehicle was put on show before this component's start
};

}  // namespace vw
