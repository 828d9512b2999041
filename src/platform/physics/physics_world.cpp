/*
 * Forwards the physics API to the implementation object, adding layer range checks, step timing
 * and a countdown to the spare memory blocks. Structural changes are picked up on demand: sync()
 * and the two counts first bring the structure up to date. After scene_unloading(), a set number
 * of physics_step() calls must pass before spare blocks are set aside.
 */
#include "platform/physics/physics_world.hpp"

#include <chrono>

#include "platform/physics/bullet_memory.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw {

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<phys::Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}
void PhysicsWorld::set_gravity(Vec3 g) {
    impl_->gravity = g;
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    // Each row is used as 32 bits, so a layer outside 0 to 31 has no bit and is ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // Writes one direction of the pair; calling it both ways keeps the rows symmetric. Layers 3
    // and 5 change bit 5 of row 3 and bit 3 of row 5.
    auto set = [&](int row, int bit) {
        if (collide)
            impl_->layer_rows[row] |= 1u << bit;
        else
            impl_->layer_rows[row] &= ~(1u << bit);
    };
    set(a, b);
    set(b, a);
    impl_->filter_changed = true;
}

bool PhysicsWorld::layer_collision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layer_rows[a] >> b) & 1u;
}

LayerMask PhysicsWorld::collision_mask(int layer) const {
    return layer >= 0 && layer < 32 ? LayerMask{impl_->layer_rows[layer]} : LayerMask{};
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                           RaycastHit& hit, bool include_triggers) {
    return impl_->raycast(origin, direction, max_distance, mask, &hit, include_triggers);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                           bool include_triggers) {
    return impl_->raycast(origin, direction, max_distance, mask, nullptr, include_triggers);
}

DebugLines& PhysicsWorld::debug_lines() {
    return impl_->debug;
}

void PhysicsWorld::sync() {
    // Structure first, so that bodies and colliders are in place before their transforms are
    // synced.
    impl_->sync_structure();
    impl_->sync_transforms();
}

std::size_t PhysicsWorld::body_count() const {
    impl_->sync_structure();
    return impl_->bodies.size();
}

std::size_t PhysicsWorld::collider_count() const {
    impl_->sync_structure();
    return impl_->colliders.size();
}

void PhysicsWorld::begin_frame() {
    impl_->debug.clear();
}
void PhysicsWorld::physics_step(float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    impl_->step(dt);
    ++impl_->times.steps;
    impl_->times.total_ns +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    // Once the scene's colliders are built and its first contacts made.
    if (impl_->steps_until_spares > 0 && --impl_->steps_until_spares == 0)
        phys::keep_spare_bullet_blocks();
}

void PhysicsWorld::scene_unloading() {
    // Restarts the countdown even while one is running; once it reaches 0 it stays there, so the
    // spares are topped up once per countdown.
    impl_->steps_until_spares = phys::Impl::kStepsUntilSpares;
}

PhysicsWorld::StepTimes PhysicsWorld::step_times() const {
    return impl_->times;
}

}  // namespace vw
