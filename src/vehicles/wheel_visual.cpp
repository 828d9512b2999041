/*
 * Copies the collider's pose to this object in late_update(), adding a lean when camber is set;
 * without an enabled wheel the object keeps its last pose.
 */
#include "vehicles/wheel_visual.hpp"

#include "platform/core/reflect.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace vw {

VW_COMPONENT(WheelVisual) {
    t.field("wheel", &WheelVisual::wheel);
    t.field("camber", &WheelVisual::camber).unit("degrees").range(-90, 90);
}

void WheelVisual::late_update() {
    WheelCollider* w = wheel.get();
    if (!w || !w->is_active_and_enabled()) return;
    Vec3 position;
    Quat rotation;
    w->get_world_pose(position, rotation);
    if (camber != 0) {
        // Lean about the wheel's rolling direction, tops towards the body's middle line.
        const Transform* root = &w->transform().root();
        // Measured in the root's own space, so the side holds whichever way the vehicle faces.
        const bool left = root->inverse_transform_point(w->transform().position()).x < 0;
        const float compression = 1 - clamp01(w->suspension_travel());
        // At camber 10 and travel 0.25 the compression is 0.75, so the lean is 7.5 on the right
        // and -7.5 on the left.
        const float lean = camber * compression * (left ? -1.0f : 1.0f);
        rotation = Quat::angle_axis(lean, w->transform().forward()) * rotation;
    }
    transform().set_position_and_rotation(position, rotation);
}

}  // namespace vw
