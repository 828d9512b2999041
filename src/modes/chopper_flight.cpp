// The flight model: the pilot's input, the travel forces from tilt, lift and the steering
// and levelling torques.
#include <algorithm>
#include <cmath>

#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "ui/drive_button.hpp"

namespace vw {

namespace chopper {

namespace {
// Sinking this fast (m/s) at zero throttle brings in full lift, so an idling helicopter
// settles instead of dropping.
constexpr float kIdleCatchSink = -2.5f;
// Sinking this fast (m/s) with the throttle open lifts with at least half power.
constexpr float kHardSink = -5;
constexpr float kHardSinkThrottle = 0.5f;
// Within this tilt (degrees) a pilot holding the stick is not levelled against.
constexpr float kFreeTilt = 15;
}  // namespace

float lift(float motor_input, float altitude_speed, float engine_torque, float idle_torque,
           float max_raising_speed) {
    if (motor_input == 0) return altitude_speed > kIdleCatchSink ? idle_torque : engine_torque;
    if (altitude_speed >= max_raising_speed) return 0;
    float t = motor_input;
    if (altitude_speed <= kHardSink) t = std::clamp(t, kHardSinkThrottle, 1.0f);
    return engine_torque * t;
}

float yaw_torque(float yaw_input, float yaw_speed, float yaw_torque_per_input, float max_yaw_speed,
                 float damping) {
    if (yaw_input == 0) return -(yaw_speed * damping);
    if (yaw_input > 0 && yaw_speed < max_yaw_speed) return yaw_torque_per_input * yaw_input;
    if (yaw_input < 0 && yaw_speed > -max_yaw_speed) return yaw_torque_per_input * yaw_input;
    return 0;
}

float axis_torque(float input, float angle, float gain, float level_gain) {
    float torque = 0;
    if (input == 0 || std::abs(angle) >= kFreeTilt) torque += angle * level_gain;
    return torque + gain * input;
}

float signed_angle(float degrees) {
    return degrees >= 180 ? degrees - 360 : degrees;
}

}  // namespace chopper

namespace {
constexpr float kKeyboardMinThrottle = -0.02f;
constexpr float kPhoneMaxBrake = -0.5f;
constexpr float kRollLevelGain = -25;    // N·m per degree of roll
constexpr float kPitchLevelGain = -100;  // N·m per degree of pitch
constexpr float kSpeedUnit = 3;          // speed units per m/s
}  // namespace

void ChopperController::read_speeds() {
    Rigidbody* body = rigid.get();
    if (!body) return;
    altitudeSpeed = transform().inverse_transform_direction(body->velocity()).y;
    yawSpeed = transform().inverse_transform_direction(body->angular_velocity()).y;
}

void ChopperController::pilot_input() {
    // Every device at once: keys and gamepad on the axes, the mouse for roll and pitch, the
    // on-screen pedals and arrows, and tilt (flat, or the emulation at rest, adds nothing).
    MobileGUI();
    const Input& in = engine().input();
    auto held = [](const Ref<DriveButton>& b) { return b ? b->input : 0.0f; };
    const float keys = std::clamp(in.get_axis("Vertical"), kKeyboardMinThrottle, 1.0f);
    const float pedals = held(gasPedal) + std::clamp(-held(brakePedal), kPhoneMaxBrake, 0.0f);
    motorInput = std::clamp(keys + pedals, kPhoneMaxBrake, 1.0f);
    yawInput =
        std::clamp(in.get_axis("Horizontal") + held(rightArrow) - held(leftArrow), -1.0f, 1.0f);
    // Tilt is not clamped: a phone tipped far asks for more than the mouse can.
    const Vec3 tilt = in.acceleration();
    rollInput = std::clamp(-in.get_axis("Mouse X"), -1.0f, 1.0f) - tilt.x * gyroTiltMultiplier;
    pitchInput = std::clamp(in.get_axis("Mouse Y"), -1.0f, 1.0f) + tilt.y * gyroTiltMultiplier;
}

void ChopperController::input_step(float dt) {
    Rigidbody* body = rigid.get();
    if (!body) return;
    read_speeds();
    if (!inputEnabled)
        rollInput = yawInput = pitchInput = 0;
    else
        pilot_input();
    const Vec3 euler = transform().local_euler_angles();
    pitchAngle = chopper::signed_angle(euler.x);
    rollAngle = chopper::signed_angle(euler.z);
    fallG = lerp(fallG, pitchAngle * LinearTorque, dt);
    rollG = lerp(rollG, rollAngle * LinearTorque, dt);
    // A tilted rotor pulls the helicopter along, engine or not.
    body->add_relative_force(Vec3::forward() * fallG);
    body->add_relative_force(-Vec3::right() * rollG);

    const float water = WaterLevel ? WaterLevel->transform().position().y : 0.0f;
    altitude = transform().position().y - water;
    airSpeed = body->velocity().length() * kSpeedUnit;
    gyro = euler.z < 180 ? -euler.z : 360 - euler.z;
}

void ChopperController::engine_step() {
    Rigidbody* body = rigid.get();
    if (!body) return;
    read_speeds();
    const Vec3 euler = transform().local_euler_angles();
    rollSpeed = chopper::signed_angle(euler.z);
    pitchSpeed = chopper::signed_angle(euler.x);
    if (!engineRunning || !canControl) return;

    const float up =
        chopper::lift(motorInput, altitudeSpeed, EngineTorque, idleEngineTorque, MaxRaisingSpeed);
    if (up != 0) body->add_relative_force(Vec3::up() * up);
    const float yaw =
        chopper::yaw_torque(yawInput, yawSpeed, YawTorque, MaxYawSpeed, deaccelerationYawSpeed);
    const float roll = chopper::axis_torque(rollInput, rollSpeed, RollTorque, kRollLevelGain);
    const float pitch = chopper::axis_torque(pitchInput, pitchSpeed, PitchTorque, kPitchLevelGain);
    body->add_relative_torque({pitch, yaw, roll});
}

}  // namespace vw
