#include "platform/render/chase_camera.hpp"

#include <cmath>

#include "platform/core/engine.hpp"

namespace vw {

VW_COMPONENT(ChaseCamera) {
    t.field("target", &ChaseCamera::target);
    t.field("distance", &ChaseCamera::distance);
    t.field("height", &ChaseCamera::height);
    t.field("reverse_look", &ChaseCamera::reverse_look);
    t.field("rotation_damping", &ChaseCamera::rotation_damping);
    t.field("height_damping", &ChaseCamera::height_damping);
    t.field("look_height", &ChaseCamera::look_height);
    t.field("reverse_speed", &ChaseCamera::reverse_speed);
}

namespace {

// Heading of a direction on the ground, degrees clockwise from +z.
float heading_of(Vec3 v) {
    return std::atan2(v.x, v.z) * kRad2Deg;
}

// Moves angle a towards b the short way round by the fraction t.
float lerp_angle(float a, float b, float t) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + d * clamp01(t);
}

}  // namespace

void ChaseCamera::place(float yaw, float y) {
    GameObject* t = target.get();
    Vec3 tp = t->transform().position();
    Vec3 back = Quat::euler(0, yaw, 0) * Vec3::forward() * -distance;
    transform().set_position({tp.x + back.x, y, tp.z + back.z});
    transform().look_at(tp + Vec3::up() * look_height);
}

void ChaseCamera::snap() {
    GameObject* t = target.get();
    if (!t) return;
    followed_ = t;
    last_target_position_ = t->transform().position();
    looking_back_ = false;
    yaw_ = heading_of(t->transform().forward());
    y_ = last_target_position_.y + height;
    place(yaw_, y_);
}

void ChaseCamera::late_update() {
    GameObject* t = target.get();
    if (!t) {
        followed_ = nullptr;
        return;
    }
    if (t != followed_) {
        snap();
        return;
    }
    const float dt = engine().time().delta_time();
    if (dt <= 0) return;  // paused: hold the view
    Vec3 tp = t->transform().position();
    Vec3 forward = t->transform().forward();
    float forward_speed = (tp - last_target_position_).dot(forward) / dt;
    last_target_position_ = tp;
    looking_back_ = reverse_look && forward_speed < -reverse_speed;

    float wanted = heading_of(forward) + (looking_back_ ? 180.0f : 0.0f);
    yaw_ = lerp_angle(yaw_, wanted, rotation_damping * dt);
    y_ = lerp(y_, tp.y + height, height_damping * dt);
    place(yaw_, y_);
}

}  // namespace vw
