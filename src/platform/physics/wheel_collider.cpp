/*
 * Hands out a wheel's state and signs the wheel on and off with the physics world. The world, a
 * friend of the class, writes the private fields as it steps; the getters here turn them into rpm,
 * a contact, a pose or a travel ratio. Enabling registers the wheel and disabling withdraws it,
 * and without a physics world neither touches the registration.
 */
#include "platform/physics/wheel_collider.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw {

float WheelCollider::rpm() const {
    return omega_ * 60.0f / (2 * kPi);
}

bool WheelCollider::get_ground_hit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::get_world_pose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Quat r = t.rotation();
    // The wheel hangs extension_ below `center` along the object's own up axis, whatever the
    // steering.
    position = t.transform_point(center) - (r * Vec3::up()) * extension_;
    // Applied right to left: spin about the axle, then steering about up, then the object's
    // rotation, so the axle turns with the steering.
    rotation = r * Quat::angle_axis(steer_angle, Vec3::up()) *
               Quat::angle_axis(spin_degrees_, Vec3::right());
}

float WheelCollider::suspension_travel() const {
    if (!grounded_ || travel_world_ <= 0) return 1;
    // Radius 0.5, travel 0.3 and ground at 0.65 give 0.5. The test above also keeps a zero travel
    // out of the division.
    return (hit_distance_ - radius_world_) / travel_world_;
}

Rigidbody* WheelCollider::attached_rigidbody() const {
    // The world sets body_ when it assigns wheels to bodies, so it is asked to catch up before the
    // pointer is read.
    if (PhysicsWorld* w = engine().physics()) w->impl().sync_structure();
    return body_ ? body_->rb : nullptr;
}

void WheelCollider::on_enable() {
    // Hangs at full travel until the first step finds the ground.
    extension_ = std::fabs(transform().lossy_scale().y) * suspension_distance;
    if (PhysicsWorld* w = engine().physics()) w->impl().add_wheel(*this);
}

void WheelCollider::on_disable() {
    if (PhysicsWorld* w = engine().physics()) w->impl().remove_wheel(*this);
}

VW_STRUCT(WheelFrictionCurve) {
    t.field("extremum_slip", &WheelFrictionCurve::extremum_slip).range(0, 100);
    t.field("extremum_value", &WheelFrictionCurve::extremum_value);
    t.field("asymptote_slip", &WheelFrictionCurve::asymptote_slip).range(0, 100);
    t.field("asymptote_value", &WheelFrictionCurve::asymptote_value);
    t.field("stiffness", &WheelFrictionCurve::stiffness).range(0, 100);
}

VW_STRUCT(JointSpring) {
    t.field("spring", &JointSpring::spring).unit("N/m").range(0, 1e9);
    t.field("damper", &JointSpring::damper).unit("N·s/m").range(0, 1e9);
    t.field("target_position", &JointSpring::target_position).range(0, 1);
}

VW_COMPONENT(WheelCollider) {
    t.field("center", &WheelCollider::center);
    t.field("radius", &WheelCollider::radius).unit("m").range(0, 100);
    t.field("suspension_distance", &WheelCollider::suspension_distance).unit("m").range(0, 100);
    t.field("suspension_spring", &WheelCollider::suspension_spring);
    t.field("mass", &WheelCollider::mass).unit("kg").range(0, 1e5);
    t.field("wheel_damping_rate", &WheelCollider::wheel_damping_rate).unit("N·m·s").range(0, 1e5);
    t.field("forward_friction", &WheelCollider::forward_friction);
    t.field("sideways_friction", &WheelCollider::sideways_friction);
    t.field("motor_torque", &WheelCollider::motor_torque).unit("N·m");
    t.field("brake_torque", &WheelCollider::brake_torque).unit("N·m").range(0, 1e7);
    t.field("steer_angle", &WheelCollider::steer_angle).unit("degrees").range(-90, 90);
}

}  // namespace vw
