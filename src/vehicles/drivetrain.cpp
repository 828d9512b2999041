/*
 * Computes the drive train's values from the arguments alone; the one value carried between calls,
 * last_forward, belongs to the caller. The results chain: drive_motion supplies the forward speed
 * for forward_acceleration, whose result suits launch_drag, while front_wheel_rpm feeds
 * engine_rpm, and that rpm serves engine_pitch and lugging.
 */
#include "vehicles/drivetrain.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace vw {

float rpm_of(const Ref<WheelCollider>& wheel) {
    return wheel ? wheel->rpm() : 0.0f;
}

float front_wheel_rpm(const Ref<WheelCollider>& front_left, const Ref<WheelCollider>& front_right) {
    // The sum comes before the absolute value, so wheels spinning opposite ways cancel (300 and
    // -100 give 200), while both rolling backwards still give a positive rpm.
    return std::abs(rpm_of(front_left) + rpm_of(front_right));
}

void set_motor(const Ref<WheelCollider>& wheel, float torque) {
    if (wheel) wheel->motor_torque = torque;
}

void set_brake(const Ref<WheelCollider>& wheel, float torque) {
    if (wheel) wheel->brake_torque = torque;
}

DriveMotion drive_motion(const Rigidbody& body, const Transform& frame) {
    const Vec3 velocity = body.velocity();
    return {.speed = velocity.length() * kSpeedUnitsPerMps,
            .forward = frame.inverse_transform_direction(velocity).z};
}

float forward_acceleration(float forward, float& last_forward, float step) {
    // `step` must not be 0. The caller has to keep last_forward from one step to the next, or the
    // whole speed would count as acceleration.
    const float acceleration = (forward - last_forward) / step;
    last_forward = forward;
    return acceleration;
}

float launch_drag(float acceleration, float max_drag) {
    // Braking gives a negative quotient and so no extra drag; 100 m/s² gives 2 if max_drag allows
    // it. max_drag must not be negative, as the clamp needs ordered bounds.
    return std::clamp(acceleration / kLaunchAccelerationPerDrag, 0.0f, max_drag);
}

float steer_lock(float standing, float fast, float speed, float fast_speed) {
    return lerp(standing, fast, speed / fast_speed);
}

float engine_rpm(float front_rpm, int gear, float gear_shift_rate, float min_rpm, float max_rpm) {
    // Gears count from 0, so gear -1 would divide by zero. With 400 front rpm, a rate of 10, a
    // minimum of 1000 and gear 1, the result is (4000 + 1000) / 2 = 2500.
    return std::clamp((front_rpm * gear_shift_rate + min_rpm) / float(gear + 1), min_rpm, max_rpm);
}

float engine_pitch(float rpm, float base_rpm, float min_rpm, float max_rpm) {
    return lerp(1.0f, 2.0f, (rpm - base_rpm) / (min_rpm + max_rpm));
}

float engine_volume(float load) {
    return std::clamp(load, kEngineVolumeIdle, kEngineVolumeFull);
}

float torque_factor(const std::vector<Curve>& curves, int gear, float speed) {
    if (curves.empty()) return 1;
    // A negative gear takes the first curve; it is raised to 0 before the cast, which would
    // otherwise turn it into a huge index.
    const std::size_t i = std::min(std::size_t(std::max(gear, 0)), curves.size() - 1);
    return curves[i].evaluate(speed);
}

float gear_start_speed(const std::vector<float>& gear_speeds, int gear) {
    if (gear < 0 || std::size_t(gear) >= gear_speeds.size()) return kGearNeverBegins;
    return gear_speeds[std::size_t(gear)];
}

bool upshift_due(const std::vector<float>& gear_speeds, int gear, int total_gears, float speed) {
    return gear < total_gears - 1 && speed > gear_start_speed(gear_speeds, gear + 1);
}

bool lugging(int gear, float rpm, float min_rpm, float margin_rpm) {
    return gear >= 1 && rpm < min_rpm + margin_rpm;
}

}  // namespace vw
