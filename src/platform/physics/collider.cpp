/*
 * Queues a collider with the physics world when enabled and removes it when disabled, if the
 * engine has a world.
 */
#include "platform/physics/collider.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_impl.hpp"

namespace vw {

Rigidbody* Collider::attached_rigidbody() const {
    // Synced first, since queued changes may still alter entry_ and its body.
    if (PhysicsWorld* w = engine().physics()) w->impl().sync_structure();
    return entry_ && entry_->body ? entry_->body->rb : nullptr;
}

void Collider::on_enable() {
    if (PhysicsWorld* w = engine().physics()) w->impl().queue(*this);
}

void Collider::on_disable() {
    if (PhysicsWorld* w = engine().physics()) w->impl().remove(*this);
}

}  // namespace vw
