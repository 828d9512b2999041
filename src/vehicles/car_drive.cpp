// The wheeled vehicle's drive train, every physics step: brakes, differential, anti-roll
// bars, engine speed, reversing and the motor torque on the driven wheels.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicles/anti_roll.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

namespace {
constexpr float kWheelSpinLimitRpm = 3000;  // beyond it a wheel is spinning free
constexpr float kReverseSpeedLimit = 30;
constexpr float kLowBatteryTorque = 50;

float rpm_of(const Ref<WheelCollider>& w) {
    return w ? w->rpm() : 0.0f;
}

void set_brake(const Ref<WheelCollider>& w, float torque) {
    if (w) w->brake_torque = torque;
}
void set_motor(const Ref<WheelCollider>& w, float torque) {
    if (w) w->motor_torque = torque;
}
}  // namespace

void CarController::braking() {
    if (std::abs(motorInput) <= 0.05f && !changingGear) {
        // Off the pedals: the engine holds the car back through the rear wheels.
        set_brake(RearLeftWheelCollider, brake / 25);
        set_brake(RearRightWheelCollider, brake / 25);
        return;
    }
    float front = 0, rear = 0;
    if (motorInput < 0 && !reversing) {
        if (!highwayMode) {
            front = rear = std::abs(motorInput) * brake;
        } else if (speed > minimumSpeedForHighwayMode) {
            // The rear wheels take most of it, so a hard stop on the highway stays straight.
            front = std::abs(motorInput / 2.5f) * brake;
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
    differentialDifference = std::clamp(r - l, -50.0f, 50.0f);
    if (s <= 0) {
        // Both wheels at rest: nothing to share out.
        differentialRatioRight = differentialRatioLeft = 1;
        return;
    }
    differentialRatioRight = clamp01((s + 5 + differentialDifference) / s);
    differentialRatioLeft = clamp01((s + 5 - differentialDifference) / s);
}

void CarController::anti_roll() {
    Rigidbody& body = *rigid;
    apply_anti_roll(body, FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), antiRoll);
    apply_anti_roll(body, RearLeftWheelCollider.get(), RearRightWheelCollider.get(), antiRoll);
}

void CarController::engine_step() {
    Rigidbody& body = *rigid;
    const float step = engine().time().fixed_delta_time();
    const Vec3 velocity = body.velocity();
    speed = velocity.length() * 3;
    const float forward = transform().inverse_transform_direction(velocity).z;
    acceleration = (forward - lastVelocity) / step;
    lastVelocity = forward;
    // Pulling hard away, the air holds the car back more: launches feel heavier.
    body.drag = std::clamp(acceleration / 50, 0.0f, 0.4f);

    steerAngle = lerp(defSteerAngle, highspeedsteerAngle, speed / highspeedsteerAngleAtspeed);

    const float wheel_rpm =
        std::abs(rpm_of(FrontLeftWheelCollider) + rpm_of(FrontRightWheelCollider));
    engineRPM = std::clamp((wheel_rpm * gearShiftRate + minEngineRPM) / float(currentGear + 1),
                           minEngineRPM, maxEngineRPM);

    reversing =
        motorInput <= 0 && rpm_of(RearLeftWheelCollider) < 20 && canGoReverseNow && forward < 1;
    if (autoReverse)
        canGoReverseNow = true;
    else if (motorInput >= -0.1f && speed < 5)
        canGoReverseNow = true;
    else if (motorInput < 0 && forward > 1)
        canGoReverseNow = false;

    const float fraction = engine().time().delta_time() * 5;
    const float volume =
        lowBattery && !reversing ? 0.15f : std::clamp(std::abs(motorInput), 0.35f, 0.85f);
    const float pitch =
        lerp(1.0f, 2.0f, (engineRPM - minEngineRPM / 1.25f) / (minEngineRPM + maxEngineRPM));
    sounds_.blend_engine(volume, pitch, fraction);

    apply_torque();
}

void CarController::apply_torque() {
    const float left = wheel_torque(true);
    const float right = wheel_torque(false);
    switch (_wheelTypeChoise) {
        case WheelType::FWD:
            set_motor(FrontLeftWheelCollider, left);
            set_motor(FrontRightWheelCollider, right);
            break;
        case WheelType::RWD:
            set_motor(RearLeftWheelCollider, left);
            set_motor(RearRightWheelCollider, right);
            break;
        case WheelType::AWD:
            set_motor(FrontLeftWheelCollider, left);
            set_motor(FrontRightWheelCollider, right);
            set_motor(RearLeftWheelCollider, left);
            set_motor(RearRightWheelCollider, right);
            break;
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

    float curve = 1;
    if (!engineTorqueCurve.empty()) {
        const std::size_t gear =
            std::min(std::size_t(std::max(currentGear, 0)), engineTorqueCurve.size() - 1);
        curve = engineTorqueCurve[gear].evaluate(speed);
    }
    if (highwayMode && speed < minimumSpeedForHighwayMode) return engineTorque * curve;
    if (changingGear) return 0;
    if (reversing) return engineTorque * motorInput;
    const float ratio = left_side ? differentialRatioLeft : differentialRatioRight;
    return engineTorque * clamp01(motorInput * ratio) * boostInput * curve;
}

}  // namespace vw
