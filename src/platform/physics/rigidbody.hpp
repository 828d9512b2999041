#pragma once
// A body moved by the physics world. Its shape is every collider on its object and below it
// (down to the next rigid body). Moving or turning its object by code teleports the body,
// keeping its velocity.
//
// Units: metres, kilograms, seconds, radians for angular quantities. Settings may change at
// any time; they apply at the next physics step (or the next call below).
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics_types.hpp"

namespace vw {

class PhysicsWorld;
namespace phys {
struct BodyEntry;
struct Impl;
}  // namespace phys

class Rigidbody : public Component {
  public:
    float mass = 1;  // kg, shared among the colliders by volume
    // Linear damping, 1/s: every physics step, after that step's forces and gravity, the
    // velocity is scaled by 1 / (1 + drag × dt). 0 is none; 1 loses about 2 % per 0.02 s step.
    float drag = 0;
    float angular_drag = 0.05f;  // the same for the angular velocity
    bool use_gravity = true;
    // Moved only by its transform; pushes dynamic bodies but is not pushed.
    bool is_kinematic = false;
    float max_angular_velocity = 7;  // rad/s
    // Contact solver passes; the world runs the largest any body asks for (at least 10).
    int solver_iterations = 6;
    // While true the centre of mass is the colliders' centroid and center_of_mass reports it.
    bool automatic_center_of_mass = true;
    // In the object's frame, metres (not scaled with the object). Setting it moves the point
    // the body turns about; the inertia stays that of the colliders.
    Vec3 center_of_mass{};
    std::vector<RigidbodyConstraints> constraints;

    // Velocity of the centre of mass, world m/s.
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    // World rad/s.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    // Velocity of a world point moving with the body.
    Vec3 get_point_velocity(Vec3 world_point) const;

    void set_center_of_mass(Vec3 local);  // turns automatic_center_of_mass off
    void reset_center_of_mass();          // back to the colliders' centroid
    Vec3 world_center_of_mass() const;
    // Principal moments of inertia, kg·m².
    Vec3 inertia_tensor() const;

    RigidbodyConstraints constraint_flags() const;
    void set_constraints(RigidbodyConstraints flags);

    // World vectors (the relative forms take the object's own axes).
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_relative_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void add_relative_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::Force);

    // True while the body takes part in the world (its object active, the world present).
    bool in_world() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend struct phys::Impl;
    PhysicsWorld* world() const;
    phys::BodyEntry* entry() const;  // after the world has caught up; null when out of it

    phys::BodyEntry* entry_ = nullptr;
    // Forces gathered for the next step (world frame).
    Vec3 force_{}, torque_{}, acceleration_{}, angular_acceleration_{};
    // Velocities kept while the body is out of the world.
    Vec3 velocity_{}, angular_velocity_{};
};

}  // namespace vw
