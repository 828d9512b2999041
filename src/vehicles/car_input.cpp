// The driver's input of a wheeled vehicle. Every device drives at once, on every build: the
// keyboard and a gamepad through the "Vertical", "Horizontal" and "Fire2" axes, the on-screen
// pedals and arrows of the in-game display by mouse or touch, and tilting the device (or its
// emulation) while the steering scheme is tilt. Each device alone reads exactly as it would
// on its own; used together, their throttles and steering add up and are clamped.
#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "ui/drive_button.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

namespace {
float held(const Ref<DriveButton>& button) {
    const DriveButton* b = button.get();
    return b ? b->input : 0.0f;
}
}  // namespace

void CarController::AssignControlButtons() {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (!ui) return;
    gasPedalUI = ui->gasPedalUI;
    brakePedalUI = ui->brakePedalUI;
    leftArrowUI = ui->leftArrowUI;
    rightArrowUI = ui->rightArrowUI;
    if (ui->boostUI) boostUI = ui->boostUI;
}

void CarController::driver_input() {
    // Again every frame: the display of a scene loaded later has its own buttons.
    if (autoFindButtons) AssignControlButtons();
    Input& in = engine().input();
    const float vertical = in.get_axis("Vertical");
    const float brake_pedal = held(brakePedalUI);
    // A gear change takes the throttle away, not the brake.
    motorInput = changingGear ? std::clamp(std::min(vertical, 0.0f) - brake_pedal, -1.0f, 0.0f)
                              : std::clamp(vertical + held(gasPedalUI) - brake_pedal, -1.0f, 1.0f);

    // The keys ease in; the on-screen arrows ease themselves (DriveButton).
    keyboard_steer_ =
        lerp(keyboard_steer_, in.get_axis("Horizontal"), engine().time().delta_time() * 10);
    const float arrows = held(rightArrowUI) - held(leftArrowUI);
    // Tilt never pushes across lanes: a hand is never quite level.
    lane_change(std::clamp(in.get_axis_raw("Horizontal") + arrows, -1.0f, 1.0f));

    boostInput =
        std::max(in.get_button("Fire2") ? 1.5f : 1.0f, std::clamp(2 * held(boostUI), 1.0f, 1.5f));

    const float by_hand = std::clamp(keyboard_steer_ + arrows, -1.0f, 1.0f);
    if (useAccelerometerForSteer) {
        // Unclamped: a hard tilt may ask for more than full lock, which the wheels cap.
        steerInput = in.acceleration().x * gyroTiltMultiplier + by_hand;
    } else if (steeringWheelControl) {
        const float full = steeringWheelMaximumAngle != 0 ? steeringWheelMaximumAngle : 1;
        steerInput = std::clamp(by_hand - steeringWheelAngle / full, -1.0f, 1.0f);
    } else {
        steerInput = by_hand;
    }
    // In highway behaviour the physics step steers from steerInput itself.
    if (!highwayMode) steer_front(std::clamp(steerInput * steerAngle, -steerAngle, steerAngle));
    if (in.get_key_down("L")) headLightsOn = !headLightsOn;
}

}  // namespace vw
