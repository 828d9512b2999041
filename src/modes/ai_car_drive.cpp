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

namespace vw {

namespace {
constexpr double kGearChangeSeconds = 0.5;
constexpr float kSoundBlendRate = 5;  // per second

float rpm_of(const Ref<WheelCollider>& w) {
    return w ? w->rpm() : 0.0f;
}
void set_motor(const Ref<WheelCollider>& w, float torque) {
    if (w) w->motor_torque = torque;
}

Sequence gear_change(AICarController* car, int gear) {
    co_await wait(kGearChangeSeconds);
    car->currentGear = gear;
}
}  // namespace

void AICarController::engine_step() {
    Rigidbody& body = *rigid;
    const float step = engine().time().fixed_delta_time();
    const Vec3 velocity = body.velocity();
    speed = velocity.length() * 3;
    const float forward = transform().inverse_transform_direction(velocity).z;
    acceleration = (forward - lastVelocity) / step;
    lastVelocity = forward;
    body.drag = std::clamp(acceleration / 50, 0.0f, 1.0f);

    steerAngle = lerp(defsteerAngle, highSpeedSteerAngle, speed / highSpeedSteerAngleAtSpeed);
    const float steer = std::clamp(steerAngle * steerInput, -steerAngle, steerAngle);
    if (WheelCollider* w = FrontLeftWheelCollider.get()) w->steer_angle = steer;
    if (WheelCollider* w = FrontRightWheelCollider.get()) w->steer_angle = steer;

    engineRPM =
        std::clamp((std::abs(rpm_of(FrontLeftWheelCollider) + rpm_of(FrontRightWheelCollider)) *
                        gearShiftRate +
                    minEngineRPM) /
                       float(currentGear + 1),
                   minEngineRPM, maxEngineRPM);

    if (AudioSource* audio = engineAudio.get()) {
        const float fraction = engine().time().delta_time() * kSoundBlendRate;
        const float pitch =
            lerp(1.0f, 2.0f, (engineRPM - minEngineRPM / 1.5f) / (minEngineRPM + maxEngineRPM));
        audio->pitch = lerp(audio->pitch, pitch, fraction);
        audio->volume =
            lerp(audio->volume, std::clamp(motorInput - brakeInput, 0.35f, 0.85f), fraction);
    }

    float curve = 1;
    if (!engineTorqueCurve.empty()) {
        const std::size_t gear =
            std::min(std::size_t(std::max(currentGear, 0)), engineTorqueCurve.size() - 1);
        curve = engineTorqueCurve[gear].evaluate(speed);
    }
    float torque = engineTorque * std::clamp(motorInput, 0.0f, 1.0f) * curve;
    if (reversing) torque = -torque;
    const bool front = _wheelTypeChoise != WheelType::RWD;
    const bool rear = _wheelTypeChoise != WheelType::FWD;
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
    auto begins = [&](int gear) {
        return gear >= 0 && std::size_t(gear) < gearSpeed.size() ? gearSpeed[std::size_t(gear)]
                                                                 : 1e9f;
    };
    if (currentGear < totalGears - 1 && speed > begins(currentGear + 1) &&
        rpm_of(RearLeftWheelCollider) > 0)
        change_gear(currentGear + 1);
    if (currentGear >= 1 && engineRPM < minEngineRPM + 500)
        for (int i = 0; i < totalGears; ++i)
            if (speed > begins(i)) change_gear(i);
}

void AICarController::change_gear(int gear) {
    // Several changes may be under way; they end in the order they began.
    start_sequence("GearChange", gear_change(this, gear));
}

}  // namespace vw
