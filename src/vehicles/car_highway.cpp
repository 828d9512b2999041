// Highway behaviour of the wheeled vehicle: the road runs along +z with its centre line at
// x = 0. The car steers itself back to +z, is held between two side limits, and the driver's
// steering moves it sideways between lanes.
#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "state/scene_mode.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

namespace {
constexpr float kLanePush = 500;   // axis to sideways acceleration, before the clamp
constexpr float kFarOffRoad = 10;  // beyond this on the right the car is left alone
constexpr float kSideReturn = 10;  // how hard a car past a side limit is pulled back
}  // namespace

bool CarController::highway_scene() const {
    // A vehicle works in scenes (and tests) that have no spawner: those are no highway. A
    // spawner switched off still says what the scene is.
    const SceneMode* scene = engine().find_object_of_type<SceneMode>(true);
    return scene && scene->game_type() == GameType::highwayMode;
}

void CarController::lane_change(float axis) {
    lane_axis_ = highway_scene_ ? axis : 0.0f;
}

void CarController::lane_push() {
    Rigidbody* body = rigid.get();
    const float axis = lane_axis_;
    if (!body || axis == 0) return;
    const float x = transform().position().x;
    if (axis > 0 && x < XRange)
        body->add_force(Vec3::right() * std::clamp(axis * kLanePush, 0.0f, XRange),
                        ForceMode::Acceleration);
    else if (axis < 0 && x > -XRange)
        body->add_force(Vec3::right() * std::clamp(axis * kLanePush, -XRange, 0.0f),
                        ForceMode::Acceleration);
}

void CarController::highway_behaviour() {
    Transform& t = transform();
    const float yaw = t.euler_angles().y;
    // Turned slightly left reads as a small negative error (exactly straight is 0, not -360).
    center = yaw <= 180 ? yaw : yaw - 360;
    steer_front(std::clamp(steerAngle * steerInput, -steerAngle, steerAngle) - center);
    // The yaw damper: without it the heading error alone steers the car back, and at speed
    // it swings through straight and on into a weave.
    Rigidbody& body = *rigid;
    body.add_torque(Vec3::up() * (-yawDamping * body.angular_velocity().y),
                    ForceMode::Acceleration);

    const Vec3 p = t.position();
    const float pull = clamp01(engine().time().delta_time() * kSideReturn);
    if (p.x > maximumSideLimit && p.x < kFarOffRoad) {
        // Past the right limit only steering back left is let through.
        const float back = std::clamp(steerInput, -1.0f, 0.0f);
        steer_front(std::clamp(steerAngle * back - center, -steerAngle, steerAngle));
        t.set_position(lerp(p, Vec3{maximumSideLimit, p.y, p.z}, pull));
        body.add_relative_force(Vec3::right() * back * kSideReturn, ForceMode::Acceleration);
    }
    if (p.x < -maximumSideLimit && p.x < 0) {
        const float back = std::clamp(steerInput, 0.0f, 1.0f);
        steer_front(std::clamp(steerAngle * back - center, -steerAngle, steerAngle));
        t.set_position(lerp(p, Vec3{-maximumSideLimit, p.y, p.z}, pull));
        body.add_relative_force(Vec3::right() * back * kSideReturn, ForceMode::Acceleration);
    }
}

}  // namespace vw
