/*
 * Answers questions about a hit through its collider, so a hit without one gives null throughout.
 */
#include "platform/physics/physics_types.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

namespace vw {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
GameObject* RaycastHit::game_object() const {
    return collider ? &collider->game_object() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    // Also null when the collider is static.
    return collider ? collider->attached_rigidbody() : nullptr;
}

}  // namespace vw
