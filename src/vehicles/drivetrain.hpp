#pragma once
// The drive train every powered vehicle shares: the player's cars, the arena's computer-driven
// cars and the tracked vehicles. How fast the body moves in the game's speed unit and how hard
// it pulls away, the engine's speed from the front wheels and the gear, the engine sound, the
// torque curve of each gear, the speed at which each gear begins and when an automatic box
// shifts, and the wheel helpers that read or drive a wheel only when it is there.
//
// Each controller keeps its own tuning (torques, limits, margins) as fields or named constants
// beside its code; what they all compute the same way lives here, in the order it always has.
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Rigidbody;
class Transform;
class WheelCollider;

// Which wheels the engine drives.
VW_ENUM(WheelType, FWD, RWD, AWD);
constexpr bool drives_front(WheelType t) {
    return t != WheelType::RWD;
}
constexpr bool drives_rear(WheelType t) {
    return t != WheelType::FWD;
}

// ---- wheels: a missing wheel reads as standing still and takes no torque

float rpm_of(const Ref<WheelCollider>& wheel);
// |front-left rpm + front-right rpm|: the spin the engine is geared to.
float front_wheel_rpm(const Ref<WheelCollider>& front_left, const Ref<WheelCollider>& front_right);
void set_motor(const Ref<WheelCollider>& wheel, float torque);  // N·m
void set_brake(const Ref<WheelCollider>& wheel, float torque);  // N·m

// ---- motion

// Speed units per m/s: every speed a driver reads or a vehicle is tuned by (gear tables, top
// speeds, the steering fall-off) is |velocity| × 3.
inline constexpr float kSpeedUnitsPerMps = 3;

struct DriveMotion {
    float speed = 0;    // speed units
    float forward = 0;  // m/s along the vehicle's own +z, negative rolling backwards
};
DriveMotion drive_motion(const Rigidbody& body, const Transform& frame);

// Forward acceleration over a physics step of `step` seconds, m/s²; `last_forward` (m/s) is
// the previous step's forward speed and becomes this one's.
float forward_acceleration(float forward, float& last_forward, float step);

// Pulling hard away, the air holds a car back more, so launches feel heavier: the body's drag
// grows by 1 for every 50 m/s² of forward acceleration, up to `max_drag`.
inline constexpr float kLaunchAccelerationPerDrag = 50;  // m/s²
float launch_drag(float acceleration, float max_drag);

// The steering lock at `speed`: `standing` degrees at rest, falling evenly to `fast` degrees
// at `fast_speed` speed units and staying there beyond.
float steer_lock(float standing, float fast, float speed, float fast_speed);

// ---- engine

// Engine rpm: clamp((front-wheel rpm × `gear_shift_rate` + `min_rpm`) ÷ (gear + 1), `min_rpm`,
// `max_rpm`). `gear_shift_rate` is engine rpm per front-wheel rpm in first gear.
float engine_rpm(float front_rpm, int gear, float gear_shift_rate, float min_rpm, float max_rpm);

// The engine sound's pitch, 1 to 2: 1 at `base_rpm` and below, rising by 1 over the next
// `min_rpm + max_rpm`.
float engine_pitch(float rpm, float base_rpm, float min_rpm, float max_rpm);

// The engine sound's volume for a load (throttle, less any brake), -1..1: never silent while
// running, never at full volume.
inline constexpr float kEngineVolumeIdle = 0.35f;
inline constexpr float kEngineVolumeFull = 0.85f;
float engine_volume(float load);

// The torque factor of `gear` at `speed`: 1 without curves; gears beyond the last curve use
// the last one.
float torque_factor(const std::vector<Curve>& curves, int gear, float speed);

// ---- gears: `gear_speeds[i]` is the speed (speed units) at which gear i begins

// Never reached for a gear the table lacks.
inline constexpr float kGearNeverBegins = 1e9f;
float gear_start_speed(const std::vector<float>& gear_speeds, int gear);

// An automatic box shifts up once the speed passes where the next gear begins.
bool upshift_due(const std::vector<float>& gear_speeds, int gear, int total_gears, float speed);

// Above first gear with the engine under `margin_rpm` above its minimum: the box drops back.
bool lugging(int gear, float rpm, float min_rpm, float margin_rpm);

// Dropping back: `change(i)` for every gear i, in order, that the speed has passed; the last
// change started decides the gear.
template <class Change>
void downshift_to_speed(const std::vector<float>& gear_speeds, int total_gears, float speed,
                        Change&& change) {
    for (int i = 0; i < total_gears; ++i)
        if (speed > gear_start_speed(gear_speeds, i)) change(i);
}

}  // namespace vw
