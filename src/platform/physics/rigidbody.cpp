/*
 * Connects the component's settings and calls to the Bullet body that the physics world keeps for
 * it. Nearly every method first asks entry(), which lets the world catch up with pending
 * structural changes; with an entry the method works on the live body, without one it uses the
 * component's own fields or does nothing. Continuous forces gather in members for the next step,
 * while impulses and velocity changes reach the body at once. Locked axes are kept by multiplying
 * velocities with Bullet's linear and angular factors.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw {

using phys::bt;
using phys::to_vec;

PhysicsWorld* Rigidbody::world() const {
    return engine().physics();
}

phys::BodyEntry* Rigidbody::entry() const {
    PhysicsWorld* w = world();
    if (!w) return nullptr;
    // The sync has to come before entry_ is read, since it may change which entry the component
    // has.
    w->impl().sync_structure();
    return entry_;
}

void Rigidbody::on_enable() {
    // Only queues the component, so entry_ need not be set when this returns; on_disable calls
    // remove directly.
    if (PhysicsWorld* w = world()) w->impl().queue(*this);
}

void Rigidbody::on_disable() {
    if (PhysicsWorld* w = world()) w->impl().remove(*this);
}

bool Rigidbody::in_world() const {
    return entry() != nullptr;
}

Vec3 Rigidbody::velocity() const {
    if (phys::BodyEntry* e = entry()) return to_vec(e->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::set_velocity(Vec3 v) {
    if (phys::BodyEntry* e = entry()) {
        // setLinearVelocity does not apply the factor itself. With y locked the factor is (1, 0,
        // 1), and (3, 4, 5) becomes (3, 0, 5). On a kinematic body the call is dropped, and
        // velocity_ is left alone too.
        if (!e->kinematic) e->body->setLinearVelocity(bt(v) * e->body->getLinearFactor());
    } else {
        velocity_ = v;
    }
}

Vec3 Rigidbody::angular_velocity() const {
    if (phys::BodyEntry* e = entry()) return to_vec(e->body->getAngularVelocity());
    return angular_velocity_;
}

void Rigidbody::set_angular_velocity(Vec3 w) {
    if (phys::BodyEntry* e = entry()) {
        if (!e->kinematic) e->body->setAngularVelocity(bt(w) * e->body->getAngularFactor());
    } else {
        angular_velocity_ = w;
    }
}

// Both branches compute v + ω × r, with r the world-axis offset from the centre of mass; despite
// its name, Bullet's function takes that offset unrotated. Turning at (0, 2, 0) rad/s, a point at
// r = (1, 0, 0) adds (0, 0, -2) m/s.
Vec3 Rigidbody::get_point_velocity(Vec3 p) const {
    if (phys::BodyEntry* e = entry())
        return to_vec(e->body->getVelocityInLocalPoint(bt(p) - e->body->getCenterOfMassPosition()));
    return velocity_ + angular_velocity_.cross(p - world_center_of_mass());
}

void Rigidbody::set_center_of_mass(Vec3 local) {
    // Both fields are written before entry() and the rebuild run, so these work with the new
    // values. Out of the world the fields are all that changes.
    automatic_center_of_mass = false;
    center_of_mass = local;
    if (phys::BodyEntry* e = entry()) world()->impl().rebuild_body(*e);
}

void Rigidbody::reset_center_of_mass() {
    automatic_center_of_mass = true;
    if (phys::BodyEntry* e = entry()) world()->impl().rebuild_body(*e);
}

Vec3 Rigidbody::world_center_of_mass() const {
    if (phys::BodyEntry* e = entry()) return to_vec(e->body->getCenterOfMassPosition());
    // Uses center_of_mass as the field stands, without looking at automatic_center_of_mass.
    return transform().position() + transform().rotation() * center_of_mass;
}

Vec3 Rigidbody::inertia_tensor() const {
    // unit_inertia is per kilogram, so the result follows the mass field directly. Out of the
    // world the result is zero.
    if (phys::BodyEntry* e = entry()) return to_vec(e->unit_inertia) * mass;
    return {};
}

RigidbodyConstraints Rigidbody::constraint_flags() const {
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (RigidbodyConstraints c : constraints) all = all | c;
    return all;
}

void Rigidbody::set_constraints(RigidbodyConstraints flags) {
    constraints.clear();  // keeps its capacity: the traffic pool re-locks bodies all the time
    // Splits the mask into one list entry per set bit, from 1 << 1 to 1 << 6: a mask of 10 gives
    // the entries 2 and 8. Other bits are dropped.
    for (int bit = 1; bit <= 6; ++bit) {
        auto one = static_cast<RigidbodyConstraints>(1 << bit);
        if (has_all(flags, one)) constraints.push_back(one);
    }
    if (phys::BodyEntry* e = entry()) {
        // The factors must be updated before the velocities are multiplied by them; otherwise the
        // body would keep drifting along an axis that has just been locked.
        world()->impl().apply_constraints(*e);
        btRigidBody& b = *e->body;
        b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
        b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
    }
}

// Force and Acceleration add up until the step, so several calls combine. The other two act now:
// on a 5 kg body an Impulse of 10 adds 2 m/s, a VelocityChange of 10 adds 10 m/s. Bullet applies
// the linear factor to the impulse; the velocity change has to do it by hand.
void Rigidbody::add_force(Vec3 f, ForceMode mode) {
    phys::BodyEntry* e = entry();
    if (!e || e->kinematic) return;
    btRigidBody& b = *e->body;
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            acceleration_ += f;
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + bt(f) * b.getLinearFactor());
            break;
    }
}

void Rigidbody::add_relative_force(Vec3 f, ForceMode mode) {
    add_force(transform().rotation() * f, mode);
}

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
    phys::BodyEntry* e = entry();
    if (!e || e->kinematic) return;
    btRigidBody& b = *e->body;
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            angular_acceleration_ += t;
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(bt(t));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + bt(t) * b.getAngularFactor());
            break;
    }
}

void Rigidbody::add_relative_torque(Vec3 t, ForceMode mode) {
    add_torque(transform().rotation() * t, mode);
}

void Rigidbody::add_force_at_position(Vec3 f, Vec3 p, ForceMode mode) {
    phys::BodyEntry* e = entry();
    if (!e || e->kinematic) return;
    btRigidBody& b = *e->body;
    // The arm is measured now, so the torque belongs to the body's pose at the time of the call,
    // even if it moves before the step. The floor on the inverse mass below avoids a division by
    // zero.
    const btVector3 arm = bt(p) - b.getCenterOfMassPosition();
    // The mass-free modes push as hard as it takes to give the whole body that change.
    const float scale = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
                            ? 1.0f / std::max(b.getInvMass(), 1e-12f)
                            : 1.0f;
    const btVector3 force = bt(f) * scale;
    // Acceleration is gathered as a plain force here, because its torque needs real force units.
    // An acceleration of 2 on 1000 kg becomes 2000 N, and with a perpendicular arm of 0.5 m also
    // 1000 N·m.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        force_ += to_vec(force);
        torque_ += to_vec(arm.cross(force));
    } else {
        b.applyImpulse(force, arm);
    }
}

// Registers the settings only; gathered forces and kept velocities are runtime state and stay out.
VW_COMPONENT(Rigidbody) {
    t.field("mass", &Rigidbody::mass).unit("kg").range(0, 1e7);
    t.field("drag", &Rigidbody::drag).range(0, 1e4);
    t.field("angular_drag", &Rigidbody::angular_drag).range(0, 1e4);
    t.field("use_gravity", &Rigidbody::use_gravity);
    t.field("is_kinematic", &Rigidbody::is_kinematic);
    t.field("max_angular_velocity", &Rigidbody::max_angular_velocity).unit("rad/s").range(0, 1e4);
    t.field("solver_iterations", &Rigidbody::solver_iterations).range(1, 255);
    t.field("automatic_center_of_mass", &Rigidbody::automatic_center_of_mass);
    t.field("center_of_mass", &Rigidbody::center_of_mass);
    t.field("constraints", &Rigidbody::constraints);
}

}  // namespace vw
