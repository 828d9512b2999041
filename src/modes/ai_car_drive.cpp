// The computer-driven car's drive train: engine speed and sound, motor and brake torque,
// steering angle, anti-roll bars and gear changes.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "modes/ai_car_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicles/anti_roll.hpp"
#include "vehicles/drivetrain.hpp"

namespace vw {

namespace {
constexpr double kGearChangeSeconds = 0.5;
constexpr float kSoundBlendRate = 5;  // fraction per second the sound moves by
constexpr float kMaxLaunchDrag = 1;
constexpr float kPitchBaseDivisor = 1.5f;   // the pitch is 1 at minEngineRPM ÷ 1.5
constexpr float kDownshiftMarginRpm = 500;  // the engine this close above its minimum drops back

Sequence gear_change(AICarController* car, int gear) {
    co_await wait(kGearChangeSeconds);
    car->currentGear = gear;
}
}  // namespace

void AICarController::engine_step() {
    Rigidbody& body = *rigid;
    const float step = engine().time().fixed_delta_time();
    const DriveMotion motion = drive_motion(body, transform());
    speed = motion.speed;
    acceleration = forward_acceleration(motion.forward, lastVelocity, step);
    body.drag = launch_drag(acceleration, kMaxLaunchDrag);

    steerAngle = steer_lock(defsteerAngle, highSpeedSteerAngle, speed, highSpeedSteerAngleAtSpeed);
    const float steer = std::clamp(steerAngle * steerInput, -steerAngle, steerAngle);
    if (WheelCollider* w = FrontLeftWheelCollider.get()) w->steer_angle = steer;
    if (WheelCollider* w = FrontRightWheelCollider.get()) w->steer_angle = steer;

    engineRPM = engine_rpm(front_wheel_rpm(FrontLeftWheelCollider, FrontRightWheelCollider),
                           currentGear, gearShiftRate, minEngineRPM, maxEngineRPM);

    if (AudioSource* audio = engineAudio.get()) {
        const float fraction = engine().time().delta_time() * kSoundBlendRate;
        const float pitch =
            engine_pitch(engineRPM, minEngineRPM / kPitchBaseDivisor, minEngineRPM, maxEngineRPM);
        audio->pitch = lerp(audio->pitch, pitch, fraction);
        audio->volume = lerp(audio->volume, engine_volume(motorInput - brakeInput), fraction);
    }

    const float curve = torque_factor(engineTorqueCurve, currentGear, speed);
    float torque = engineTorque * std::clamp(motorInput, 0.0f, 1.0f) * curve;
    if (reversing) torque = -torque;
    const bool front = drives_front(_wheelTypeChoise);
    const bool rear = drives_rear(_wheelTypeChoise);
    set_motor(FrontLeftWheelCollider, front ? torque : 0);
    set_motor(FrontRightWheelCollider, front ? torque : 0);
    set_motor(RearLeftWheelCollider, rear ? torque : 0);
    set_motor(RearRightWheelCollider, rear ? torque : 0);

    for (const Ref<WheelCollider>& w : {FrontLeftWheelCollider, FrontRightWheelCollider})
        if (w) w->brake_torque = brakeInput * brakeTorque;
}

void AICarController::anti_roll() {
    Rigidbody& body = *rigid;
    apply_anti_roll(body, FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), antiRoll);
    apply_anti_roll(body, RearLeftWheelCollider.get(), RearRightWheelCollider.get(), antiRoll);
}

void AICarController::shift_gears() {
    // Unlike the player's box, a change under way does not hold back the next: every frame
    // past a gear's speed starts one more.
    if (rpm_of(RearLeftWheelCollider) > 0 && upshift_due(gearSpeed, currentGear, totalGears, speed))
        change_gear(currentGear + 1);
    if (lugging(currentGear, engineRPM, minEngineRPM, kDownshiftMarginRpm))
        downshift_to_speed(gearSpeed, totalGears, speed, [&](int gear) { change_gear(gear); });
}

void AICarController::change_gear(int gear) {
    // Several changes may be under way; they end in the order they began.
    start_sequence("GearChange", gear_change(this, gear));
}

}  // namespace vw
