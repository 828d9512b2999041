// Every input device drives the shipped vehicles at once: the keyboard, a gamepad, the
// on-screen pedals and arrows of the in-game interface by mouse or touch, and tilt under the
// tilt scheme, in the real Town_Highway scene with its own vehicle and interface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/rect_layout.hpp"
#include "support/test_world.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/tracked_controller.hpp"

namespace vw::test {
namespace {

const std::string kControls = "InGameUI/Canvas/Gameplay/Controls/";

struct HighwayRun {
    TestWorld w;
    explicit HighwayRun(int scheme, int vehicle = 0, const char* scene = "Town_Highway") {
        w.prefs().set_int("ControllerType", scheme);
        w.prefs().set_int("CarIndex", vehicle);
        w.prefs().set_int("OwnedCarIndex" + std::to_string(vehicle), 1);  // bought
        w.prefs().set_string("SceneIndex", scene);
        EXPECT_TRUE(w.load_scene(scene));
        w.step_seconds(1);  // spawned, and the loading cover has opened
    }
    GameObject& player() {
        GameObject* p = w.engine().find_with_tag("Player");
        EXPECT_TRUE(p);
        return *p;
    }
    CarController& car() { return *player().get_component<CarController>(); }
    // Where a player puts a finger or the mouse on an on-screen control.
    Vec2 centre_of(const std::string& control) {
        const UiRect r = w.component<RectLayout>(kControls + control).screen_rect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void let_go() {
        w.input().release_devices();
        w.input().clear();
        w.step_seconds(0.6);  // the keys' ease and the pedals' ramp are back at rest
    }
};

// One device at a time, each alone, then all at once.
TEST(DriverInput, EveryDeviceDrivesTheShippedCar) {
    HighwayRun run(0);
    ASSERT_TRUE(run.car().mobileController) << "the template is set up for the on-screen controls";
    Input& in = run.w.input();
    struct Row {
        const char* device;
        std::function<void()> press;
        float motor, steer;  // what the car reads after half a second
    };
    const Row rows[] = {
        {"keyboard W and D", [&] { in.set_key("W", true), in.set_key("D", true); }, 1, 1},
        {"gamepad left stick",
         [&] { in.set_gamepad_axis("lefty", -1), in.set_gamepad_axis("leftx", -1); }, 1, -1},
        {"mouse on the gas pedal",
         [&] { in.set_mouse_position(run.centre_of("Gas")), in.set_mouse_button(0, true); }, 1, 0},
        {"finger on the brake pedal", [&] { in.set_pointer(1, run.centre_of("Brake"), true); }, -1,
         0},
        {"finger on the right arrow", [&] { in.set_pointer(2, run.centre_of("Right"), true); }, 0,
         1},
        {"mouse on the left arrow",
         [&] { in.set_mouse_position(run.centre_of("Left")), in.set_mouse_button(0, true); }, 0,
         -1},
        {"tilt under the keys scheme",
         [&] {
             in.set_acceleration({0.3f, 0, -0.95f});
         },
         0, 0},
        {"gas pedal, S key and A key at once",
         [&] {
             in.set_pointer(1, run.centre_of("Gas"), true);
             in.set_key("S", true);
             in.set_key("A", true);
         },
         0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.device);
        r.press();
        run.w.step_seconds(0.5);
        EXPECT_NEAR(run.car().motorInput, r.motor, 0.02f);
        EXPECT_NEAR(run.car().steerInput, r.steer, 0.05f);  // keys ease in
        run.let_go();
        EXPECT_NEAR(run.car().motorInput, 0, 0.02f);
    }
    EXPECT_TRUE(run.w.logged_errors().empty());
}

// On the highway a held gas pedal drives on past the speed the car keeps by itself.
TEST(DriverInput, AMouseHeldOnTheGasPedalDrivesPastTheHighwaysOwnSpeed) {
    float speed[2] = {};
    for (int pressed = 0; pressed < 2; ++pressed) {
        HighwayRun run(0);
        if (pressed) {
            run.w.input().set_mouse_position(run.centre_of("Gas"));
            run.w.input().set_mouse_button(0, true);
        }
        run.w.step_seconds(5);
        speed[pressed] = run.car().speed;
    }
    EXPECT_LT(speed[0], 30) << "left alone it coasts near the highway's minimum";
    EXPECT_GT(speed[1], speed[0] + 20);
}

// Tilt steers in every scene under the tilt scheme, the highway included, and the scheme
// buttons of the pause panel switch the running car.
TEST(DriverInput, TiltSteersOnTheHighwayUnderTheTiltSchemeAndThePausePanelSwitchesIt) {
    struct Row {
        int scheme;
        bool steers;
    };
    for (const Row r : {Row{1, true}, Row{0, false}}) {
        SCOPED_TRACE(r.scheme);
        HighwayRun run(r.scheme);
        EXPECT_EQ(run.car().useAccelerometerForSteer, r.steers);
        run.w.input().set_acceleration({0.25f, 0, -0.97f});
        run.w.step_seconds(0.5);
        EXPECT_NEAR(run.car().steerInput, r.steers ? 0.5f : 0.0f, 0.01f);
        WheelCollider& front = *run.car().FrontLeftWheelCollider;
        if (r.steers) {
            EXPECT_GT(front.steer_angle, 2) << "the highway behaviour steers from the tilt";
        }
        run.w.step_seconds(1);
        const float x = run.player().transform().position().x;
        EXPECT_TRUE(r.steers ? x > 0.5f : std::abs(x) < 0.3f) << x;
    }

    // The other way round, from the pause panel, in a run under way.
    HighwayRun run(0);
    run.w.input().set_acceleration({-0.25f, 0, -0.97f});
    const std::string settings = "InGameUI/Canvas/OptionsMenu/Settings/";
    ASSERT_TRUE(run.w.click("InGameUI/Canvas/Gameplay/Pause"));
    ASSERT_TRUE(run.w.click(settings + "Tilt"));
    ASSERT_TRUE(run.w.click("InGameUI/Canvas/OptionsMenu/Resume"));
    run.w.step_seconds(0.2);
    EXPECT_NEAR(run.car().steerInput, -0.5f, 0.01f);
    EXPECT_EQ(run.w.prefs().get_int("ControllerType"), 1);
    ASSERT_TRUE(run.w.click("InGameUI/Canvas/Gameplay/Pause"));
    ASSERT_TRUE(run.w.click(settings + "Keypad"));
    ASSERT_TRUE(run.w.click("InGameUI/Canvas/OptionsMenu/Resume"));
    run.w.step_seconds(0.2);
    EXPECT_NEAR(run.car().steerInput, 0, 0.01f);
    EXPECT_EQ(run.w.prefs().get_int("ControllerType"), 0);
}

// The tracked vehicles take the same devices and the same scheme.
TEST(DriverInput, ATrackedVehicleTakesEveryDeviceToo) {
    HighwayRun run(1, 15, "Town_FreeRide");
    TrackedController* tank = run.player().get_component<TrackedController>();
    ASSERT_TRUE(tank) << "vehicle 15 (Bull) is tracked";
    Input& in = run.w.input();
    in.set_pointer(1, run.centre_of("Gas"), true);
    in.set_acceleration({0.2f, 0, -0.98f});
    run.w.step_seconds(0.5);
    EXPECT_NEAR(tank->motorInput, 1, 0.02f);
    EXPECT_NEAR(tank->steerInput, 0.4f, 0.01f);
    in.remove_pointer(1);
    in.set_key("S", true);
    run.w.step_seconds(0.5);
    EXPECT_NEAR(tank->motorInput, -1, 0.02f);
}

}  // namespace
}  // namespace vw::test
