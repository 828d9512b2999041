#pragma once
// A run in a headless world: the in-game display, a disabled spawner that only declares the
// scene's mode, a highway handler and the player's car (a box body with a vehicle
// controller that is switched off, so the test sets its speed and the body's velocity).
// The run controller is added the way the spawner adds it.
//
//   RunWorld run(GameType::highwayMode);
//   run.drive(30, 50);   // one second at 30 m/s (speed 90)
//   EXPECT_NEAR(run.handler().totalEnergy, 97.5f, 1e-3f);
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highway/player_handler.hpp"
#include "modes/scene_vehicle_spawner.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/test_world.hpp"
#include "vehicles/car_controller.hpp"

namespace vw::test {

// Sits on the player's car after the run controller: counts the messages the run sends
// to the vehicle and sees each trigger just after the run controller has handled it.
class RunProbe : public Component {
  public:
    int crashed = 0, disabled = 0, low_on = 0, low_off = 0;
    std::vector<float> energy_at_trigger;

    void Crashed() { ++crashed; }
    void DisableController() { ++disabled; }
    void EnableLowBattery() { ++low_on; }
    void DisableLowBattery() { ++low_off; }
    void on_trigger_enter(Collider&) override;
};

struct RunOptions {
    GameType mode = GameType::highwayMode;
    std::string scene = "Town_Highway";  // the active scene's name
    std::string scene_index = "Town_Highway";
    std::string extra_objects;  // more scene objects, JSON, each followed by a comma
};

class RunWorld {
  public:
    static RunOptions with_mode(GameType mode) {
        RunOptions o;
        o.mode = mode;
        return o;
    }
    explicit RunWorld(RunOptions options = {});
    explicit RunWorld(GameType mode) : RunWorld(with_mode(mode)) {}
    ~RunWorld();

    TestWorld& world() { return world_; }
    Engine& engine() { return world_.engine(); }
    GameObject& car() { return world_.object("Car"); }
    PlayerHandler& handler() { return *handler_; }
    CarController& controller() { return world_.component<CarController>("Car"); }
    RunProbe& probe() { return *probe_; }
    GameObject& ui(std::string_view path) {
        return world_.object(std::string("InGameUI/") += path);
    }

    // Frames at a forward velocity of `mps` (speed units: mps × 3), set before each frame
    // as a driver holding the throttle would.
    void drive(float mps, int frames);
    void drive_seconds(float mps, double seconds) {
        drive(mps, static_cast<int>(seconds * 50 + 0.5));
    }
    void stand(int frames) { drive(0, frames); }

    // A box on `layer` (a trigger when tagged as a pick-up), static unless kinematic.
    GameObject& box(const std::string& name, Vec3 position, Vec3 size, const std::string& layer,
                    const std::string& tag = "Untagged", bool trigger = false,
                    bool kinematic = false);
    // Sounds playing directly below the car with this name (a finished one hides, kept for
    // the next).
    int car_children_named(std::string_view name);
    // Points labels on the driving display.
    std::vector<std::string> labels();
    // Error lines containing `part` are part of the case; any other fails the test.
    void expect_error(std::string part) { expected_errors_.push_back(std::move(part)); }

  private:
    TestWorld world_;
    PlayerHandler* handler_ = nullptr;
    RunProbe* probe_ = nullptr;
    std::vector<std::string> expected_errors_;
};

}  // namespace vw::test
