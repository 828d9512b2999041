// The wheeled vehicle's drive train, every physics step: brakes, differential, anti-roll
// bars, engine speed, reversing and the motor torque on the driven wheels.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicles/anti_roll.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/drivetrain.hpp"

namespace vw {

namespace {
constexpr float kPedalDeadZone = 0.05f;  // |motorInput| up to it is off the pedals
// Off the pedals the engine holds the car back with 1/25 of full brake.
constexpr float kEngineBrakeDivisor = 25;
// On the highway the front wheels take a 1/2.5 share of the pedal, the rear ones all of it.
constexpr float kHighwayFrontBrakeDivisor = 2.5f;
constexpr float kMaxDifferentialRpm = 50;  // the difference the differential follows, ± rpm
constexpr float kDifferentialBiasRpm = 5;  // a difference up to it leaves both sides full torque
constexpr float kMaxLaunchDrag = 0.4f;
// Reverse engages on the brake pedal once the rear-left wheel turns slower than this (rpm)
// and the car rolls forward slower than kRollingMps.
constexpr float kReverseEngageRpm = 20;
constexpr float kRollingMps = 1;             // m/s
constexpr float kReverseRearmInput = -0.1f;  // motorInput above it, nearly stopped: rearm
constexpr float kReverseRearmSpeed = 5;      // speed units
constexpr float kEngineSoundRate = 5;        // fraction per second the sound moves by
constexpr float kLowBatteryVolume = 0.15f;
constexpr float kPitchBaseDivisor = 1.25f;  // the pitch is 1 at minEngineRPM ÷ 1.25
constexpr float kWheelSpinLimitRpm = 3000;  // beyond it a wheel is spinning free
constexpr float kReverseSpeedLimit = 30;    // speed units
constexpr float kLowBatteryTorque = 50;     // N·m
}  // namespace

void CarController::braking() {
    if (std::abs(motorInput) <= kPedalDeadZone && !changingGear) {
        // Off the pedals: the engine holds the car back through the rear wheels.
        set_brake(RearLeftWheelCollider, brake / kEngineBrakeDivisor);
        set_brake(RearRightWheelCollider, brake / kEngineBrakeDivisor);
        return;
    }
    float front = 0, rear = 0;
    if (motorInput < 0 && !reversing) {
        if (!highwayMode) {
            front = rear = std::abs(motorInput) * brake;
        } else if (speed > minimumSpeedForHighwayMode) {
            // The rear wheels take most of it, so a hard stop on the highway stays straight.
            front = std::abs(motorInput / kHighwayFrontBrakeDivisor) * brake;
            rear = std::abs(motorInput) * brake;
        }
    }
    set_brake(FrontLeftWheelCollider, front);
    set_brake(FrontRightWheelCollider, front);
    set_brake(RearLeftWheelCollider, rear);
    set_brake(RearRightWheelCollider, rear);
}

void CarController::differential() {
    if (!useDifferential) {
        differentialRatioRight = differentialRatioLeft = 1;
        return;
    }
    const bool front = _wheelTypeChoise == WheelType::FWD;
    const float r = std::abs(rpm_of(front ? FrontRightWheelCollider : RearRightWheelCollider));
    const float l = std::abs(rpm_of(front ? FrontLeftWheelCollider : RearLeftWheelCollider));
    const float s = r + l;
    differentialDifference = std::clamp(r - l, -kMaxDifferentialRpm, kMaxDifferentialRpm);
    if (s <= 0) {
        // Both wheels at rest: nothing to share out.
        differentialRatioRight = differentialRatioLeft = 1;
        return;
    }
    differentialRatioRight = clamp01((s + kDifferentialBiasRpm + differentialDifference) / s);
    differentialRatioLeft = clamp01((s + kDifferentialBiasRpm - differentialDifference) / s);
}

void CarController::anti_roll() {
    Rigidbody& body = *rigid;
    apply_anti_roll(body, FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), antiRoll);
    apply_anti_roll(body, RearLeftWheelCollider.get(), RearRightWheelCollider.get(), antiRoll);
}

void CarController::engine_step() {
    Rigidbody& body = *rigid;
    const float step = engine().time().fixed_delta_time();
    const DriveMotion motion = drive_motion(body, transform());
    speed = motion.speed;
    const float forward = motion.forward;
    acceleration = forward_acceleration(forward, lastVelocity, step);
    body.drag = launch_drag(acceleration, kMaxLaunchDrag);

    steerAngle = steer_lock(defSteerAngle, highspeedsteerAngle, speed, highspeedsteerAngleAtspeed);
    engineRPM = engine_rpm(front_wheel_rpm(FrontLeftWheelCollider, FrontRightWheelCollider),
                           currentGear, gearShiftRate, minEngineRPM, maxEngineRPM);

    reversing = motorInput <= 0 && rpm_of(RearLeftWheelCollider) < kReverseEngageRpm &&
                canGoReverseNow && forward < kRollingMps;
    if (autoReverse)
        canGoReverseNow = true;
    else if (motorInput >= kReverseRearmInput && speed < kReverseRearmSpeed)
        canGoReverseNow = true;
    else if (motorInput < 0 && forward > kRollingMps)
        canGoReverseNow = false;

    const float fraction = engine().time().delta_time() * kEngineSoundRate;
    const float volume =
        lowBattery && !reversing ? kLowBatteryVolume : engine_volume(std::abs(motorInput));
    const float pitch =
        engine_pitch(engineRPM, minEngineRPM / kPitchBaseDivisor, minEngineRPM, maxEngineRPM);
    sounds_.blend_engine(volume, pitch, fraction);

    apply_torque();
}

void CarController::apply_torque() {
    const float left = wheel_torque(true);
    const float right = wheel_torque(false);
    if (drives_front(_wheelTypeChoise)) {
        set_motor(FrontLeftWheelCollider, left);
        set_motor(FrontRightWheelCollider, right);
    }
    if (drives_rear(_wheelTypeChoise)) {
        set_motor(RearLeftWheelCollider, left);
        set_motor(RearRightWheelCollider, right);
    }
    if (applyEngineTorqueToExtraRearWheelColliders)
        for (const Ref<WheelCollider>& w : ExtraRearWheelsCollider) set_motor(w, left);
}

float CarController::wheel_torque(bool left_side) {
    engineTorque = lowBattery ? kLowBatteryTorque : defEngineTorque;
    if (speed > maxspeed || std::abs(rpm_of(FrontLeftWheelCollider)) > kWheelSpinLimitRpm ||
        std::abs(rpm_of(RearLeftWheelCollider)) > kWheelSpinLimitRpm ||
        (reversing && speed > kReverseSpeedLimit))
        return 0;

    const float curve = torque_factor(engineTorqueCurve, currentGear, speed);
    if (highwayMode && speed < minimumSpeedForHighwayMode) return engineTorque * curve;
    if (changingGear) return 0;
    if (reversing) return engineTorque * motorInput;
    const float ratio = left_side ? differentialRatioLeft : differentialRatioRight;
    return engineTorque * clamp01(motorInput * ratio) * boostInput * curve;
}

}  // namespace vw
