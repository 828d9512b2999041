// One physics step.
#include <algorithm>
#include <chrono>

#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw::phys {

namespace {

void clamp_spin(btRigidBody& body, float max_speed) {
    const btVector3 w = body.getAngularVelocity();
    const float max = std::max(max_speed, 0.0f);
    if (w.length2() > max * max) body.setAngularVelocity(w * (max / w.length()));
}

}  // namespace

void Impl::step(float dt) {
    sync_structure();
    poll_settings();
    sync_structure();
    refresh_filter();
    sync_transforms();
    if (dt <= 0) return;
    // Wheels read the velocities that this step's forces and gravity lead to, so that a
    // braked car on a slope is held rather than nudged downhill every step.
    apply_forces(dt, true);
    simulate_wheels(dt);
    apply_forces(dt, false);
    finish_velocities(dt);
    const auto solver_start = std::chrono::steady_clock::now();
    world->stepSimulation(dt, 0, dt);
    times.solver_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - solver_start)
                           .count();
    write_back();
    world->updateAabbs();  // queries until the next step see the bodies where they are now
    contacts.update(*this);
    contacts.deliver();
}

// Forces and gravity change the velocities here rather than inside Bullet, so that the order
// is ours (forces and gravity, then the wheels, then drag) and so that the spin cap holds
// before the body moves.
void Impl::apply_forces(float dt, bool gravity_too) {
    const btVector3 g = bt(gravity);
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (gravity_too) {
            b.start_v = body.getLinearVelocity();
            b.start_w = body.getAngularVelocity();
        }
        if (!b.kinematic) {
            const btVector3 lf = body.getLinearFactor(), af = body.getAngularFactor();
            btVector3 v = body.getLinearVelocity();
            btVector3 w = body.getAngularVelocity();
            v += (bt(rb.force_) * body.getInvMass() + bt(rb.acceleration_)) * lf * dt;
            if (gravity_too && rb.use_gravity) v += g * lf * dt;
            w += (body.getInvInertiaTensorWorld() * (bt(rb.torque_) * af) +
                  bt(rb.angular_acceleration_)) *
                 af * dt;
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
        }
        rb.force_ = rb.torque_ = rb.acceleration_ = rb.angular_acceleration_ = Vec3{};
    }
}

// Drag, then the locks and the spin cap; what is left is the velocity Bullet moves the body
// with, remembered for the impact speeds of this step's new contacts.
void Impl::finish_velocities(float dt) {
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            const btVector3 v = body.getLinearVelocity() / (1.0f + std::max(rb.drag, 0.0f) * dt);
            const btVector3 w =
                body.getAngularVelocity() / (1.0f + std::max(rb.angular_drag, 0.0f) * dt);
            body.setLinearVelocity(v * body.getLinearFactor());
            body.setAngularVelocity(w * body.getAngularFactor());
            clamp_spin(body, rb.max_angular_velocity);
        }
        b.pre_v = body.getLinearVelocity();
        b.pre_w = body.getAngularVelocity();
        b.pre_com = body.getCenterOfMassPosition();
    }
}

// The objects follow their bodies. Their new transform versions are remembered, so that this
// write is not taken for a teleport at the next step.
void Impl::write_back() {
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        if (b.kinematic) continue;
        clamp_spin(*b.body, b.rb->max_angular_velocity);
        const btTransform object = body_object_pose(b);
        b.transform->set_position_and_rotation(to_vec(object.getOrigin()),
                                               to_quat(object.getRotation()));
        b.version = b.transform->version();
        for (ColliderEntry* s : b.solids) s->version = s->transform->version();
        for (ColliderEntry* t : b.triggers) {
            t->version = t->transform->version();
            t->object->setWorldTransform(object * t->rel);
        }
    }
}

}  // namespace vw::phys
