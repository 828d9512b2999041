/*
 * Keeps a camera behind its target by easing two stored values, a yaw and a height, and working
 * the position out afresh from them. Each late update measures the target's movement since the
 * last one, derives the wanted heading and passes the eased values to place(), which also handles
 * obstructions. snap() sets the same state without easing, and late_update() uses it whenever the
 * target changes.
 */
#include "platform/render/chase_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"

namespace vw {

VW_COMPONENT(ChaseCamera) {
    t.field("target", &ChaseCamera::target);
    t.field("distance", &ChaseCamera::distance).unit("m");
    t.field("height", &ChaseCamera::height).unit("m");
    t.field("reverse_look", &ChaseCamera::reverse_look);
    t.field("rotation_damping", &ChaseCamera::rotation_damping);
    t.field("height_damping", &ChaseCamera::height_damping);
    t.field("look_height", &ChaseCamera::look_height);
    t.field("look_ahead", &ChaseCamera::look_ahead);
    t.field("clearance", &ChaseCamera::clearance).unit("m").range(0, 100);
    t.field("reverse_speed", &ChaseCamera::reverse_speed).unit("m/s").range(0, 1000);
    t.field("follow_course", &ChaseCamera::follow_course);
}

namespace {

// Heading of a direction on the ground, degrees clockwise from +z.
float heading_of(Vec3 v) {
    // With x given first, +z is 0 and +x is 90 degrees.
    return std::atan2(v.x, v.z) * kRad2Deg;
}

// Moves angle a towards b the short way round by the fraction t.
float lerp_angle(float a, float b, float t) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + d * clamp01(t);
}

}  // namespace

// Needs a live target, which both callers check first. Only the yaw and height are eased; the
// ground distance is exact unless something obstructs the line.
void ChaseCamera::place(float yaw, float y) {
    GameObject* t = target.get();
    const Vec3 tp = t->transform().position();
    const Vec3 heading = Quat::euler(0, yaw, 0) * Vec3::forward();
    const Vec3 back = heading * -distance;
    Vec3 at{tp.x + back.x, y, tp.z + back.z};
    float ahead = look_ahead;
    // Pulled in along the line from the car's roof, which a wall between them would cut;
    // close in, it aims at the car itself.
    if (obstruction_) {
        const Vec3 from = tp + Vec3::up() * look_height;
        const Vec3 line = at - from;
        const float length = line.length();
        if (length > 1e-3f) {
            // Holds the test's answer to the line, so the camera is never pushed past its normal
            // place.
            const float free = std::clamp(obstruction_(from, at), 0.0f, length);
            if (free < length) {
                // On a 10 m line free for 6 m, a clearance of 0.3 keeps 5.7 m, or 0.57 of it; the
                // look-ahead shrinks by the same share.
                const float kept = std::max(free - clearance, 0.0f) / length;
                at = from + line * kept;
                ahead *= kept;
            }
        }
    }
    transform().set_position(at);
    transform().look_at(tp + Vec3::up() * look_height + heading * ahead);
}

void ChaseCamera::snap() {
    GameObject* t = target.get();
    if (!t) return;
    followed_ = t;
    // Starts the movement measurement here, or the next update would read the jump to a new target
    // as speed.
    last_target_position_ = t->transform().position();
    looking_back_ = false;
    yaw_ = heading_of(t->transform().forward());
    y_ = last_target_position_.y + height;
    place(yaw_, y_);
}

void ChaseCamera::late_update() {
    GameObject* t = target.get();
    if (!t) {
        // Forgetting the target makes even the same one snap when it returns.
        followed_ = nullptr;
        return;
    }
    // The stored pointer is only compared, never followed, so it may outlive its object.
    if (t != followed_) {
        snap();
        return;
    }
    const float dt = engine().time().delta_time();
    if (dt <= 0) return;  // paused: hold the view
    Vec3 tp = t->transform().position();
    Vec3 forward = t->transform().forward();
    const Vec3 moved = tp - last_target_position_;
    // Signed speed along the nose: 0.5 m backwards in 0.02 s gives -25 m/s, while sideways sliding
    // adds nothing.
    float forward_speed = moved.dot(forward) / dt;
    last_target_position_ = tp;
    looking_back_ = reverse_look && forward_speed < -reverse_speed;

    Vec3 course = forward;
    // Below this speed the movement is too short to give a steady heading, so the nose decides.
    if (follow_course && forward_speed > reverse_speed) course = {moved.x, 0, moved.z};
    float wanted = heading_of(course) + (looking_back_ ? 180.0f : 0.0f);
    // The fraction closed grows with the frame time: damping 3 over 0.02 s closes 6% of the gap.
    yaw_ = lerp_angle(yaw_, wanted, rotation_damping * dt);
    y_ = lerp(y_, tp.y + height, height_damping * dt);
    place(yaw_, y_);
}

}  // namespace vw
