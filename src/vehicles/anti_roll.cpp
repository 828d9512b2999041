/*
 * Works on one axle per call and does nothing unless both wheels are present and enabled.
 */
#include "vehicles/anti_roll.hpp"

#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace vw {

void apply_anti_roll(Rigidbody& body, WheelCollider* left, WheelCollider* right, float stiffness) {
    if (!left || !right || !left->is_active_and_enabled() || !right->is_active_and_enabled())
        return;
    const bool left_down = left->is_grounded();
    const bool right_down = right->is_grounded();
    const float travel_l = left_down ? left->suspension_travel() : 1.0f;
    const float travel_r = right_down ? right->suspension_travel() : 1.0f;
    // Negative when the left side is the more compressed: travels 0.2 and 0.6 with stiffness 5000
    // give -2000, so the left is pushed up by 2000 and the right down by as much.
    const float force = (travel_l - travel_r) * stiffness;
    if (left_down)
        body.add_force_at_position(left->transform().up() * -force, left->transform().position());
    if (right_down)
        body.add_force_at_position(right->transform().up() * force, right->transform().position());
}

}  // namespace vw
