// Keeping the world up with the scene: objects moved by code, and settings changed on the
// components since the last step.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw::phys {

namespace {

// The quaternions q and -q are the same rotation, hence the absolute dot product. It is the cosine
// of half the angle between them: a turn of 1 degree gives about 0.99996, well outside the
// tolerance, while rounding noise passes.
bool same_pose(const btTransform& a, const btTransform& b) {
    constexpr float kEps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

}  // namespace

void Impl::teleport(BodyEntry& b) {
    const btTransform object = world_pose(*b.transform);
    // Bullet places the body by its centre of mass: an unturned object at x = 5 with com at x = 1
    // puts the body at x = 6. body_object_pose undoes this.
    const btTransform frame = object * b.com;
    b.body->setCenterOfMassTransform(frame);  // keeps the velocity
    // For a kinematic body Bullet would keep the old pose here and derive a velocity from the
    // difference, so the jump would count as motion.
    b.body->setInterpolationWorldTransform(frame);
    // Queries may run before the next step refreshes the boxes, so the broadphase must learn of
    // the move now.
    world->updateSingleAabb(b.body.get());
    b.version = b.transform->version();
    for (ColliderEntry* t : b.triggers) {
        t->object->setWorldTransform(object * t->rel);
        world->updateSingleAabb(t->object.get());
    }
}

void Impl::sync_transforms() {
    // Kinematic bodies are moved this way too, since write_back skips them.
    for (auto& b : bodies)
        if (b->transform->version() != b->version) teleport(*b);
    for (ColliderEntry* e : statics)
        if (e->transform->version() != e->version) {
            e->object->setWorldTransform(collider_pose(*e));
            world->updateSingleAabb(e->object.get());
            e->version = e->transform->version();
        }
}

void Impl::poll_settings() {
    // Bullet has one iteration count for the whole world, so the most demanding body sets it, with
    // 10 as the floor: requests of 4 and 25 give 25.
    int iterations = 10;
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        Rigidbody& rb = *b.rb;
        iterations = std::max(iterations, rb.solver_iterations);
        // The override is compared just while the automatic centre is off; editing it otherwise
        // costs no rebuild.
        const bool com_changed =
            rb.automatic_center_of_mass != b.automatic_com ||
            (!rb.automatic_center_of_mass && !(rb.center_of_mass == b.com_override));
        if (com_changed) {
            rebuild_body(b);
            continue;
        }
        if (rb.is_kinematic != b.kinematic) {
            apply_mass(b);
            readd(b);  // the pair filter and Bullet's lists depend on it
        } else if (rb.mass != b.mass) {
            apply_mass(b);
        }
        int flags = 0;
        for (RigidbodyConstraints c : rb.constraints) flags |= static_cast<int>(c);
        if (flags != b.constraints) apply_constraints(b);
    }
    world->getSolverInfo().m_numIterations = iterations;

    // Colliders whose settings, scale, layer or trigger flag changed are built again; parts
    // of a body that moved within it reshape the body.
    rebuild_scratch.clear();
    reshape_scratch.clear();
    ShapeKey key;
    for (auto& owned : colliders) {
        ColliderEntry& e = *owned;
        make_key(*e.collider, key);
        if (!(key == e.key) || e.layer != e.collider->game_object().layer()) {
            // Detaching and attaching wait until this walk over the colliders is done.
            rebuild_scratch.push_back(&e);
            continue;
        }
        if (!e.body || e.transform->version() == e.version) continue;
        e.version = e.transform->version();
        // A part's version also changes when its whole body moves, so the relative pose decides:
        // body and part going from x = 10 and 12 to 15 and 17 still gives 2, and nothing is
        // reshaped.
        const btTransform rel = world_pose(*e.body->transform).inverse() * collider_pose(e);
        if (same_pose(rel, e.rel)) continue;
        e.rel = rel;
        // A trigger is not in the compound; teleport and write_back place it from the new rel.
        if (!e.trigger) reshape_scratch.push_back(e.body);
    }
    for (ColliderEntry* e : rebuild_scratch) {
        Collider& c = *e->collider;
        // The old body is noted before detach_entry takes the entry out of it.
        if (e->body && !e->trigger) reshape_scratch.push_back(e->body);
        graveyard.push_back(detach_entry(*e));
        attach_collider(c);
    }
    // Sorting brings equal pointers together for unique, so a body with several changed parts is
    // rebuilt once: A, B, A becomes A, B.
    std::sort(reshape_scratch.begin(), reshape_scratch.end());
    reshape_scratch.erase(std::unique(reshape_scratch.begin(), reshape_scratch.end()),
                          reshape_scratch.end());
    for (BodyEntry* b : reshape_scratch) rebuild_body(*b);
    graveyard.clear();
}

void Impl::refresh_filter() {
    if (!filter_changed) return;
    filter_changed = false;
    // Pairs already found were let through by the old matrix: start them again.
    for (auto& b : bodies) readd(*b);
    for (auto& e : colliders)
        if (e->object) {
            // Removal destroys the broadphase handle, so group and mask are read first.
            const int group = e->object->getBroadphaseHandle()->m_collisionFilterGroup;
            const int mask = e->object->getBroadphaseHandle()->m_collisionFilterMask;
            world->removeCollisionObject(e->object.get());
            world->addCollisionObject(e->object.get(), group, mask);
            // Triggers under a body stay awake to follow it, and statics rest. The forced call is
            // needed because setActivationState leaves DISABLE_DEACTIVATION in place.
            e->object->forceActivationState(e->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
}

}  // namespace vw::phys
