#pragma once
// A wheel on a suspension, driving the nearest rigid body up the hierarchy. Each physics step
// it casts a ray down the object's -y axis from `center` (the wheel centre at full
// compression), over suspension_distance + radius; the spring and damper push the body up at
// the contact and the tyre pushes it along the ground with the force its slip gives through
// the friction curves, scaled by the load. The wheel's spin is integrated from the motor
// torque, the brake torque and the tyre's reaction.
//
// Lengths are scaled by the object's y scale. Disabling the component (or its object) takes
// the wheel out: it then neither casts nor pushes.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/wheel_types.hpp"

namespace vw {

class Rigidbody;
namespace phys {
struct BodyEntry;
struct Impl;
}  // namespace phys

class WheelCollider : public Component {
  public:
    Vec3 center{};                     // local to the object
    float radius = 0.5f;               // m
    float suspension_distance = 0.3f;  // m of travel below `center`
    JointSpring suspension_spring;
    float mass = 20;                   // kg; the wheel's spin inertia is that of a disc
    float wheel_damping_rate = 0.25f;  // N·m·s of spin friction
    WheelFrictionCurve forward_friction = WheelFrictionCurve::forward_default();
    WheelFrictionCurve sideways_friction = WheelFrictionCurve::sideways_default();
    float motor_torque = 0;  // N·m, positive drives forward
    float brake_torque = 0;  // N·m, at least 0
    float steer_angle = 0;   // degrees about the object's up axis, positive to the right

    // Spin, revolutions per minute (positive rolling forward) and rad/s.
    float rpm() const;
    float angular_velocity() const { return omega_; }
    bool is_grounded() const { return grounded_; }
    // False (and `hit` untouched) while the wheel is in the air.
    bool get_ground_hit(WheelHit& hit) const;
    // Where the wheel's visual goes: centre after suspension travel, turned by steering and
    // spin.
    void get_world_pose(Vec3& position, Quat& rotation) const;
    // 0 fully compressed .. 1 fully extended, 1 in the air: (ray length to the ground −
    // radius) / suspension_distance. For a wheel centred on its object that is exactly
    // (−(contact height in the wheel's frame) − radius) / suspension_distance; it goes below 0
    // when the ground is closer than a fully compressed wheel's rim.
    float suspension_travel() const;
    Rigidbody* attached_rigidbody() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend struct phys::Impl;
    phys::BodyEntry* body_ = nullptr;
    // This step's geometry, world units.
    Vec3 top_{}, up_{0, 1, 0};
    Vec3 along_{}, side_{};  // tyre directions on the ground
    float radius_world_ = 0, travel_world_ = 0;
    float omega_ = 0;         // rad/s
    float spin_degrees_ = 0;  // for the visual
    float extension_ = 0;     // m below `center`, world scale
    float hit_distance_ = 0;  // m from `center` to the ground along the ray
    bool grounded_ = false;
    bool registered_ = false;
    WheelHit hit_;
};

}  // namespace vw
