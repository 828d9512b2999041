// Wheel colliders: suspension casts and tyre forces, once per step before the bodies move.
//
// Each body's wheels cast against one candidate list, taken from the broadphase around all of
// that body's wheel rays, so a car costs one tree query plus a few exact shape tests instead
// of four full-world ray casts.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/tyre.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw::phys {

namespace {

void place(WheelCollider& w, Vec3& top, Vec3& up, float& radius, float& travel) {
    const Transform& t = w.transform();
    const float sy = std::fabs(t.lossy_scale().y);
    top = t.transform_point(w.center);
    up = t.up();
    radius = std::max(w.radius, 0.0f) * sy;
    travel = std::max(w.suspension_distance, 0.0f) * sy;
}

// How fast the contact at `at` gives way along `dir` (m/s per N·s) when every grounded wheel
// of the body pushes along its own direction with the same force: `push` sums those
// directions, `turn` their turning arms. Taken alone, a wheel would count the yaw that the
// left and right wheels cancel between them, and brake or hold the car too weakly.
float shared_give(const btRigidBody& body, const btVector3& at, const btVector3& dir,
                  const btVector3& push, const btVector3& turn) {
    const btVector3 af = body.getAngularFactor();
    const btVector3 spin = (body.getInvInertiaTensorWorld() * (turn * af)) * af;
    const btVector3 v = push * body.getLinearFactor() * body.getInvMass() +
                        spin.cross(at - body.getCenterOfMassPosition());
    return std::max(dir.dot(v), 0.0f);
}

// The same for the centre of mass alone.
float shared_give_linear(const btRigidBody& body, const btVector3& dir, const btVector3& push) {
    return std::max(dir.dot(push * body.getLinearFactor()) * body.getInvMass(), 0.0f);
}

}  // namespace

// Straight into the body's force sums (Force mode), without the public call's checks.
void Impl::push(BodyEntry& b, const btVector3& force, const btVector3& at) {
    Rigidbody& rb = *b.rb;
    rb.force_ += to_vec(force);
    rb.torque_ += to_vec((at - b.body->getCenterOfMassPosition()).cross(force));
}

void Impl::cast_wheel(WheelCollider& w, const BodyEntry* own) {
    const btVector3 from = bt(w.top_), down = -bt(w.up_);
    RayResult best;
    best.distance = w.radius_world_ + w.travel_world_;
    const std::uint32_t mask = layer_rows[std::clamp(w.game_object().layer(), 0, 31)];
    for (const btCollisionObject* o : candidates)
        ray_object(*o, from, down, mask, false, own, best);
    w.grounded_ = best.entry != nullptr;
    if (!w.grounded_) {
        w.extension_ = w.travel_world_;
        w.hit_ = WheelHit{};
        return;
    }
    w.hit_distance_ = best.distance;
    w.extension_ = std::clamp(best.distance - w.radius_world_, 0.0f, w.travel_world_);
    w.hit_.point = to_vec(best.point);
    w.hit_.normal = to_vec(best.normal);
    w.hit_.collider = best.entry->collider;
}

// The tyre's rolling and sideways directions on the ground, turned by the steering.
void Impl::tyre_frame(WheelCollider& w, BodyEntry& b) {
    const btVector3 n = bt(w.hit_.normal);
    const btQuaternion steer(btVector3(0, 1, 0), w.steer_angle * kDeg2Rad);
    const btVector3 fwd = quatRotate(bt(w.transform().rotation()) * steer, btVector3(0, 0, 1));
    btVector3 along = fwd - n * fwd.dot(n);
    along = along.length2() > 1e-8f ? along.normalized() : fwd;
    const btVector3 side = n.cross(along);
    w.along_ = to_vec(along);
    w.side_ = to_vec(side);
    const btVector3 arm = bt(w.hit_.point) - b.body->getCenterOfMassPosition();
    b.push_along += along;
    b.turn_along += arm.cross(along);
    b.push_side += side;
    b.turn_side += arm.cross(side);
}

void Impl::drive_wheel(WheelCollider& w, BodyEntry& b, float dt) {
    const float r = w.radius_world_;
    const float inertia = 0.5f * std::max(w.mass, 0.01f) * std::max(r * r, 1e-4f);
    if (!w.grounded_) {
        w.omega_ = spin_in_air(w.omega_, inertia, w.motor_torque, w.brake_torque,
                               w.wheel_damping_rate, dt);
    } else {
        btRigidBody& body = *b.body;
        const btVector3 p = bt(w.hit_.point), up = bt(w.up_);
        const btVector3 along = bt(w.along_), side = bt(w.side_);
        const btVector3 arm = p - body.getCenterOfMassPosition();
        // Contact velocity relative to the ground, which may itself be a moving body: as the
        // step started for the damper, and after this step's forces and gravity for the tyre.
        btVector3 v_start = b.start_v + b.start_w.cross(arm);
        btVector3 v = body.getVelocityInLocalPoint(arm);
        BodyEntry* under = nullptr;
        if (Collider* c = w.hit_.collider;
            c && c->entry_ && c->entry_->body && c->entry_->body != &b) {
            under = c->entry_->body;
            const btVector3 arm_under = p - under->body->getCenterOfMassPosition();
            v_start -= under->start_v + under->start_w.cross(arm_under);
            v -= under->body->getVelocityInLocalPoint(arm_under);
        }

        // Suspension.
        const JointSpring& s = w.suspension_spring;
        const float compression = w.travel_world_ - w.extension_;
        const float closing = -v_start.dot(up);
        const float load =
            std::max(0.0f, s.spring * (compression - s.target_position * w.travel_world_) +
                               s.damper * closing);

        TyreInput in;
        in.omega = w.omega_;
        in.radius = r;
        in.inertia = inertia;
        in.motor_torque = w.motor_torque;
        in.brake_torque = w.brake_torque;
        in.damping_rate = w.wheel_damping_rate;
        in.forward_speed = v.dot(along);
        in.sideways_speed = v.dot(side);
        in.load = load;
        in.forward = w.forward_friction;
        in.sideways = w.sideways_friction;
        in.dt = dt;
        if (!b.kinematic) {
            in.inv_mass_forward = shared_give(body, p, along, b.push_along, b.turn_along);
            in.inv_mass_sideways = shared_give(body, p, side, b.push_side, b.turn_side);
            in.hold_inv_mass_forward = shared_give_linear(body, along, b.push_along);
            in.hold_inv_mass_sideways = shared_give_linear(body, side, b.push_side);
        }
        const TyreOutput out = solve_tyre(in);
        w.omega_ = out.omega;

        const btVector3 force = up * load + along * out.forward_force + side * out.sideways_force;
        if (!b.kinematic) push(b, force, p);
        if (under && !under->kinematic) push(*under, -force, p);

        w.hit_.forward_dir = w.along_;
        w.hit_.sideways_dir = w.side_;
        w.hit_.force = load;
        w.hit_.forward_slip = out.forward_slip;
        w.hit_.sideways_slip = out.sideways_slip;

        if (debug.enabled()) {
            debug.line(w.hit_.point, to_vec(p + up * (load * 1e-4f)), {0.2f, 1, 0.2f, 1});
            debug.line(w.hit_.point,
                       to_vec(p + (along * out.forward_force + side * out.sideways_force) * 1e-4f),
                       {1, 0.3f, 0.2f, 1});
        }
    }
    w.spin_degrees_ = std::fmod(w.spin_degrees_ + w.omega_ * dt * kRad2Deg, 360.0f);
    if (debug.enabled())
        debug.line(w.top_, w.top_ - w.up_ * (w.extension_ + r), {0.8f, 0.8f, 0.8f, 1});
}

void Impl::simulate_wheels(float dt) {
    if (wheels.empty()) return;
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    auto bounds = [&](WheelCollider* const* first, WheelCollider* const* last, btVector3& lo,
                      btVector3& hi) {
        lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        hi = -lo;
        for (; first != last; ++first) {
            WheelCollider* w = *first;
            place(*w, w->top_, w->up_, w->radius_world_, w->travel_world_);
            const btVector3 a = bt(w->top_),
                            z = a - bt(w->up_) * (w->radius_world_ + w->travel_world_);
            lo.setMin(a), lo.setMin(z), hi.setMax(a), hi.setMax(z);
        }
        lo -= pad;
        hi += pad;
    };
    btVector3 lo, hi;
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        if (b.wheels.empty()) continue;
        bounds(b.wheels.data(), b.wheels.data() + b.wheels.size(), lo, hi);
        collect_candidates(lo, hi, &b);
        b.push_along = b.turn_along = b.push_side = b.turn_side = btVector3(0, 0, 0);
        for (WheelCollider* w : b.wheels) {
            cast_wheel(*w, &b);
            if (w->grounded_) tyre_frame(*w, b);
        }
        for (WheelCollider* w : b.wheels) drive_wheel(*w, b, dt);
    }
    // Wheels with no body still find the ground, for their pose and readings.
    for (WheelCollider* w : loose_wheels) {
        bounds(&w, &w + 1, lo, hi);
        collect_candidates(lo, hi, nullptr);
        cast_wheel(*w, nullptr);
        const float inertia =
            0.5f * std::max(w->mass, 0.01f) * std::max(w->radius_world_ * w->radius_world_, 1e-4f);
        w->omega_ = spin_in_air(w->omega_, inertia, w->motor_torque, w->brake_torque,
                                w->wheel_damping_rate, dt);
    }
}

}  // namespace vw::phys
